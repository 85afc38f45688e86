/*
 * Gives a box collider its size, once, from the renderer bounds if nothing else set it, and builds
 * the Bullet box.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsState.h"
#include "engine/reflect/Registry.h"

namespace ke {

void BoxCollider::Awake() {
  if (!m_sized && localBoundsSource) {
    glm::vec3 c, s;
    if (localBoundsSource(gameObject, c, s)) {
      center = c;
      size = s;
    }
  }
  m_sized = true;
}

btCollisionShape* BoxCollider::CreateShape(const glm::vec3& scale, ColliderState&) {
  // Bullet takes half extents. The absolute value allows mirrored scales, and the floor keeps a
  // flat box 0.01 thick.
  const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(0.005f));
  return new btBoxShape(ToBt(half));
}

void BoxCollider::Reflect() {
  Registry::Class<BoxCollider, Collider>("BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
}

}  // namespace ke
