/*
 * Builds a Bullet capsule along the chosen axis from the collider's radius, height and scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsState.h"
#include "engine/reflect/Registry.h"

namespace ke {

btCollisionShape* CapsuleCollider::CreateShape(const glm::vec3& scale, ColliderState&) {
  const int axis = std::clamp(direction, 0, 2);
  const float along = scale[axis];
  // A capsule's section must stay round, so the larger of the two cross scales sets the radius.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float r = std::max(0.001f, radius * across);
  // Radius 0.5 and height 2 at scale 1 give 1. A height below the diameter gives 0, which is a
  // sphere.
  const float h = std::max(0.0f, height * along - 2.0f * r);  // between the cap centres
  if (axis == 0) return new btCapsuleShapeX(r, h);
  if (axis == 2) return new btCapsuleShapeZ(r, h);
  return new btCapsuleShape(r, h);
}

void CapsuleCollider::Reflect() {
  Registry::Class<CapsuleCollider, Collider>("CapsuleCollider")
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

}  // namespace ke
