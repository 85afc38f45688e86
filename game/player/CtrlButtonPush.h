#pragma once
// A momentary on-screen button: on while held. Unlike CtrlButton it raises
// OnClick for every change, also those made by code (Reset).
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "game/player/ParameterEvent.h"

namespace kv {

class CtrlButtonPush : public ke::Component {
 public:
  static void Reflect();

  void OnPointerDown(const ke::PointerEventData& e) override;
  void OnPointerUp(const ke::PointerEventData& e) override;

  // fromCPU true: no sound; the event is raised all the same.
  void SetState(bool on, bool fromCPU);
  void Reset();

  bool onOff = false;
  std::string textureOn;
  std::string textureOff;
  ke::AudioClipPtr audioOn;
  ke::AudioClipPtr audioOff;
  ParameterEvent OnClick;
};

}  // namespace kv
