#pragma once
// The helicopter collective (y) and strafe (x) slider: the value the input mapper reads once per frame.
// Only the value side lives here so far; the touch handling and the knob
// animation write these same fields.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kv {

class CtrlThrottleXY : public ke::Component {
 public:
  static void Reflect();

  void Reset();

  glm::vec2 position{0.0f};
  int status = 0;
  float SpeedPadTarget = 10.0f;
};

}  // namespace kv
