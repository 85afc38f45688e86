#pragma once
// The car steering wheel: the value the input mapper reads once per frame.
// Only the value side lives here so far; the touch handling and the knob
// animation write these same fields.
#include "engine/scene/Component.h"

namespace kv {

class CtrlSteerWheel : public ke::Component {
 public:
  static void Reflect();

  void Reset();

  float position = 0.0f;
  int status = 0;
  float wheelAngle = 0.0f;
  float maximumAngle = 200.0f;
  float wheelFreeSpeed = 800.0f;
};

}  // namespace kv
