#pragma once
// The car and boat steering buttons: the value the input mapper reads once per frame.
// Only the value side lives here so far; the touch handling and the knob
// animation write these same fields.
#include "engine/scene/Component.h"

namespace kv {

class CtrlPadCarX : public ke::Component {
 public:
  static void Reflect();

  void Reset();

  float position = 0.0f;
  float targetPosition = 0.0f;
  int status = 0;
};

}  // namespace kv
