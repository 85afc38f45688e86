#pragma once
// Shared by physics (collider bounds) and the render model (renderer bounds),
// so a collider sized from a renderer needs no conversion.
#include <glm/glm.hpp>

namespace ke {

// Axis-aligned box in world space.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
  glm::vec3 extents() const { return size * 0.5f; }
  glm::vec3 min() const { return center - size * 0.5f; }
  glm::vec3 max() const { return center + size * 0.5f; }
  bool Contains(const glm::vec3& p) const {
    const glm::vec3 a = min(), b = max();
    return p.x >= a.x && p.y >= a.y && p.z >= a.z && p.x <= b.x && p.y <= b.y && p.z <= b.z;
  }
};

}  // namespace ke
