#pragma once
// An on-screen toggle (lights, siren, indicators, landing gear, helicopter
// engine, action buttons). It does not know what it controls: a tap flips
// `onOff`, plays the matching clip and raises OnClick(onOff) to the handlers
// wired in the scene. The owner of the state mirrors it back with
// SetState(on, true), which only changes the image.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "game/player/ParameterEvent.h"

namespace kv {

class CtrlButton : public ke::Component {
 public:
  static void Reflect();

  void OnPointerDown(const ke::PointerEventData& e) override;

  // fromPC true: a change made by the owner, silent and raising nothing.
  // With CannotSwitchOn the player (fromPC false) cannot switch it on.
  void SetState(bool on, bool fromPC);
  // Shows the disabled image; the state is kept.
  void SetDesactivateState();

  bool onOff = false;
  std::string textureOn;
  std::string textureOff;
  std::string textureDesactivate;
  ke::AudioClipPtr audioOn;
  ke::AudioClipPtr audioOff;
  bool CannotSwitchOn = false;
  ParameterEvent OnClick;
};

}  // namespace kv
