/*
 * Moves the officer's model in one of two modes chosen by followPhysics. When it is set,
 * SetPositionRotation copies the physics body's pose to the model; when it is clear,
 * OnAnimatorMove adds the animation's own motion instead. Each tests the flag the opposite way, so
 * they do not compete for the transform.
 */
#include "game/player/AnimatorMovement.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "game/player/Character.h"

namespace kv {

void AnimatorMovement::Reflect() {
  ke::Registry::Class<AnimatorMovement, ke::Component>("AnimatorMovement")
      .Field("character", &AnimatorMovement::character)
      .Field("physicsRigidbody", &AnimatorMovement::physicsRigidbody)
      .Field("physicsTransform", &AnimatorMovement::physicsTransform)
      .Field("animator", &AnimatorMovement::animator)
      .Method("SetPositionRotation", &AnimatorMovement::SetPositionRotation);
}

void AnimatorMovement::Awake() { animator = GetComponent<ke::Animator>(); }

void AnimatorMovement::SetPositionRotation() {
  Character* officer = character.get();
  ke::Transform* bodyT = physicsTransform.get();
  if (!officer || !bodyT) return;
  const glm::vec3 heading = officer->horizontalForward;
  // A zero heading has no direction to face, so the body then keeps its last facing, as it does
  // while not moving.
  if (officer->isMove && glm::dot(heading, heading) > 0.0f) bodyT->SetForward(heading);
  // Follows the turn above, so the model takes the new facing in the same call.
  if (officer->followPhysics) transform->SetPositionAndRotation(bodyT->position(), bodyT->rotation());
}

void AnimatorMovement::OnAnimatorMove() {
  Character* officer = character.get();
  ke::Animator* a = animator.get();
  if (!officer || !a || officer->followPhysics) return;
  transform->SetPosition(transform->position() + a->deltaPosition());
  // Multiplied on the right, so the step turns the model about its own axes.
  transform->SetRotation(transform->rotation() * a->deltaRotation());
}

}  // namespace kv
