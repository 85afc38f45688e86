#pragma once
// The airplane throttle slider: the value the input mapper reads once per frame.
// Only the value side lives here so far; the touch handling and the knob
// animation write these same fields.
#include "engine/scene/Component.h"

namespace kv {

class CtrlThrottle : public ke::Component {
 public:
  static void Reflect();

  void Reset();

  float positionY = 0.0f;
  int status = 0;
  float SpeedPadTarget = 10.0f;
};

}  // namespace kv
