/*
 * Builds a Bullet sphere from the radius and registers the collider's fields.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsState.h"
#include "engine/reflect/Registry.h"

namespace ke {

btCollisionShape* SphereCollider::CreateShape(const glm::vec3& scale, ColliderState&) {
  const float s = std::max({scale.x, scale.y, scale.z});
  // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) gives 1.5.
  return new btSphereShape(std::max(0.001f, radius * s));
}

void SphereCollider::Reflect() {
  Registry::Class<SphereCollider, Collider>("SphereCollider")
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
}

}  // namespace ke
