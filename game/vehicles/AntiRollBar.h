#pragma once
// Anti-roll bar of one axle: each physics step, the difference between the
// two wheels' suspension travels pushes the compressed side up and the other
// side down, so the vehicle stays on its wheels in turns. A wheel in the air
// counts as fully extended.
#include "engine/scene/Component.h"

namespace ke {
class Rigidbody;
class WheelCollider;
}  // namespace ke

namespace kv {

class AntiRollBar : public ke::Component {
 public:
  static void Reflect();

  void Start() override;
  void FixedUpdate() override;

  ke::Ref<ke::WheelCollider> WheelL;
  ke::Ref<ke::WheelCollider> WheelR;
  ke::Ref<ke::Rigidbody> carRigidBody;
  float AntiRoll = 5000.0f;

  // 0 fully compressed .. 1 fully extended (also 1 in the air).
  static float Travel(ke::WheelCollider& wheel, bool& grounded);
};

}  // namespace kv
