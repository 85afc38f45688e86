#pragma once
#include <functional>

#include "engine/physics/Collider.h"

namespace ke {

class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  // Where a box added at run time takes its size from: the render layer sets
  // this to report an object's renderer bounds in local space (false: none).
  static inline std::function<bool(const GameObject*, glm::vec3& center, glm::vec3& size)> localBoundsSource;

  void Awake() override;
  void OnAfterLoad() override { m_sized = true; }

  Key ShapeKey() const override { return {center.x, center.y, center.z, size.x, size.y, size.z}; }
  btCollisionShape* CreateShape(const glm::vec3& scale, ColliderState& state) override;
  glm::vec3 ShapeOffset() const override { return center; }
  static void Reflect();

 private:
  bool m_sized = false;  // size came from data, a copy, or the renderer
};

}  // namespace ke
