/*
 * Turns press and release into on and off through SetState, which updates the sound, the image and
 * the listeners in that order.
 */
#include "game/player/CtrlButtonPush.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace kv {

void CtrlButtonPush::Reflect() {
  ke::Registry::Class<CtrlButtonPush, ke::Component>("CtrlButtonPush")
      .Field("onOff", &CtrlButtonPush::onOff)
      .Field("textureOn", &CtrlButtonPush::textureOn)
      .Field("textureOff", &CtrlButtonPush::textureOff)
      .Field("audioOn", &CtrlButtonPush::audioOn)
      .Field("audioOff", &CtrlButtonPush::audioOff)
      .Field("OnClick", &CtrlButtonPush::OnClick)
      .Method("Reset", &CtrlButtonPush::Reset);
}

void CtrlButtonPush::OnPointerDown(const ke::PointerEventData&) { SetState(true, false); }

void CtrlButtonPush::OnPointerUp(const ke::PointerEventData&) { SetState(false, false); }

// Lets code drop a held button, for which the listeners still get OnClick(false).
void CtrlButtonPush::Reset() { SetState(false, true); }

void CtrlButtonPush::SetState(bool on, bool fromCPU) {
  onOff = on;
  // Needs both clips: with just one assigned, neither press nor release plays a sound.
  if (!fromCPU && audioOn && audioOff && gameObject) {
    if (ke::AudioSource* source = gameObject->GetComponent<ke::AudioSource>()) {
      source->clip = onOff ? audioOn : audioOff;
      source->Play();
    }
  }
  if (gameObject)
    if (ke::Image* image = gameObject->GetComponent<ke::Image>()) image->sprite = onOff ? textureOn : textureOff;
  // Raised without comparing to the old state, so Reset on a button that is already off sends
  // another false; handlers must accept repeats.
  OnClick.Invoke(onOff);
}

}  // namespace kv
