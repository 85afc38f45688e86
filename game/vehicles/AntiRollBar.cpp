/*
 * Both wheels are measured before either is pushed, so the two forces come from the same state and
 * are equal and opposite when both touch the ground.
 */
#include "game/vehicles/AntiRollBar.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"

namespace kv {

void AntiRollBar::Reflect() {
  ke::Registry::Class<AntiRollBar, ke::Component>("AntiRollBar")
      .Field("WheelL", &AntiRollBar::WheelL)
      .Field("WheelR", &AntiRollBar::WheelR)
      .Field("AntiRoll", &AntiRollBar::AntiRoll);
}

void AntiRollBar::Start() { carRigidBody = GetComponent<ke::Rigidbody>(); }

// The contact point is taken in the wheel's own space, where below is negative. With radius 0.3,
// suspension 0.2 and contact at -0.4, the travel is (0.4 - 0.3) / 0.2 = 0.5.
float AntiRollBar::Travel(ke::WheelCollider& wheel, bool& grounded) {
  ke::WheelHit hit;
  grounded = wheel.GetGroundHit(hit);
  if (!grounded) return 1.0f;
  const float height = wheel.transform->InverseTransformPoint(hit.point).y;
  // Keeps a suspension of zero length from dividing by 0.
  const float distance = std::max(wheel.suspensionDistance, 0.001f);
  return (-height - wheel.radius) / distance;
}

void AntiRollBar::FixedUpdate() {
  ke::Rigidbody* body = carRigidBody.get();
  ke::WheelCollider* left = WheelL.get();
  ke::WheelCollider* right = WheelR.get();
  if (!body || !left || !right || body->isKinematic) return;
  bool groundedL = false, groundedR = false;
  const float travelL = Travel(*left, groundedL);
  const float travelR = Travel(*right, groundedR);
  // Travels of 0.2 left and 0.8 right at 5000 give -3000: the left side is pushed up, the right
  // down.
  const float force = (travelL - travelR) * AntiRoll;
  if (groundedL) body->AddForceAtPosition(left->transform->up() * -force, left->transform->position());
  if (groundedR) body->AddForceAtPosition(right->transform->up() * force, right->transform->position());
}

}  // namespace kv
