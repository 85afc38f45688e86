#pragma once
#include "engine/physics/Collider.h"

namespace ke {

class CapsuleCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;  // end to end, including the caps
  int direction = 1;    // axis: 0 X, 1 Y, 2 Z

  Key ShapeKey() const override { return {center.x, center.y, center.z, radius, height, float(direction)}; }
  btCollisionShape* CreateShape(const glm::vec3& scale, ColliderState& state) override;
  glm::vec3 ShapeOffset() const override { return center; }
  static void Reflect();
};

}  // namespace ke
