/*
 * Keeps a two-state button in step with its sound, image and event, with taps and owner updates
 * both passing through SetState, where fromPC tells them apart.
 */
#include "game/player/CtrlButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace kv {

void CtrlButton::Reflect() {
  ke::Registry::Class<CtrlButton, ke::Component>("CtrlButton")
      .Field("onOff", &CtrlButton::onOff)
      .Field("textureOn", &CtrlButton::textureOn)
      .Field("textureOff", &CtrlButton::textureOff)
      .Field("textureDesactivate", &CtrlButton::textureDesactivate)
      .Field("audioOn", &CtrlButton::audioOn)
      .Field("audioOff", &CtrlButton::audioOff)
      .Field("CannotSwitchOn", &CtrlButton::CannotSwitchOn)
      .Field("OnClick", &CtrlButton::OnClick)
      .Method("SetDesactivateState", &CtrlButton::SetDesactivateState);
}

void CtrlButton::OnPointerDown(const ke::PointerEventData&) { SetState(!onOff, false); }

void CtrlButton::SetState(bool on, bool fromPC) {
  // Refuses before anything changes, so a blocked tap is silent too; switching off still works.
  if (CannotSwitchOn && on && !fromPC) return;
  onOff = on;
  if (!fromPC && gameObject) {
    if (ke::AudioSource* source = gameObject->GetComponent<ke::AudioSource>()) {
      source->clip = onOff ? audioOn : audioOff;
      if (source->clip) source->Play();
    }
  }
  if (gameObject)
    if (ke::Image* image = gameObject->GetComponent<ke::Image>()) image->sprite = onOff ? textureOn : textureOff;
  // Raised last, so a handler that mirrors a different state back with SetState(on, true) has the
  // final word on onOff and the image.
  if (!fromPC) OnClick.Invoke(onOff);
}

// The next accepted SetState replaces this image, so call it after SetState, not before.
void CtrlButton::SetDesactivateState() {
  if (!gameObject) return;
  if (ke::Image* image = gameObject->GetComponent<ke::Image>()) image->sprite = textureDesactivate;
}

}  // namespace kv
