#pragma once
// Keeps the officer's model (this object) on his physics body while the body
// carries him, and applies the animation's own motion to the model while he
// is animated into or out of a seat (the officer's followPhysics is false).
#include "engine/scene/Component.h"

namespace ke {
class Animator;
class Rigidbody;
}  // namespace ke

namespace kv {

class Character;

class AnimatorMovement : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  // Turns the body to the officer's heading while he walks, then puts the
  // model where the body is. Called from the officer's physics step.
  void SetPositionRotation();
  // The animator's root-motion hook.
  void OnAnimatorMove() override;

  ke::Ref<Character> character;
  ke::Ref<ke::Rigidbody> physicsRigidbody;  // kept for the ragdoll; not read here
  ke::Ref<ke::Transform> physicsTransform;
  ke::Ref<ke::Animator> animator;
};

}  // namespace kv
