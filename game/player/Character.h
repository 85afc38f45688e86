#pragma once
// The officer on foot, as far as control switching and input routing need
// him so far: his two input axes and the operations the player's input and
// the control hand-over call. Movement, statuses, paraglider and jumping are
// his own model's work and fill these operations in.
#include "engine/scene/Component.h"

namespace kv {

class Character : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  void OnDestroy() override;

  // Take (true) or give up (false) player control: the body object shows
  // while he walks; giving up clears his inputs.
  void InputChangeControl(bool isActive);
  void InputReset();
  // Turn input after the turn attenuation curve.
  void InputPadX(float x);
  void InputPadY(float y) { inputAxeY = y; }
  float GetInputPadX() const { return inputAxeX; }
  void InputJump() {}
  void InputParaglider(bool) {}

  float inputAxeX = 0.0f;
  float inputAxeY = 0.0f;
};

}  // namespace kv
