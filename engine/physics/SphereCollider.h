/*
 * Describes a ball by centre and radius; ShapeKey covers both values, and ShapeOffset carries the
 * centre that CreateShape leaves out.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace ke {

class SphereCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;

  Key ShapeKey() const override { return {center.x, center.y, center.z, radius}; }
  btCollisionShape* CreateShape(const glm::vec3& scale, ColliderState& state) override;
  glm::vec3 ShapeOffset() const override { return center; }
  static void Reflect();
};

}  // namespace ke
