#pragma once
// The circular joystick (officer, helicopter cyclic, airplane stick): the value the input mapper reads once per frame.
// Only the value side lives here so far; the touch handling and the knob
// animation write these same fields.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kv {

class CtrlPadXY : public ke::Component {
 public:
  static void Reflect();

  void Reset();

  glm::vec2 position{0.0f};
  int status = 0;
  glm::vec2 targetPosition{0.0f};
};

}  // namespace kv
