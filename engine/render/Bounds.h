#pragma once
// Helpers the render model needs on top of the shared Bounds (centre and
// full size, world space).
#include <glm/glm.hpp>

#include "engine/core/Bounds.h"

namespace ke {

inline Bounds BoundsFromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return Bounds{(lo + hi) * 0.5f, hi - lo}; }

inline void EncapsulateBounds(Bounds& b, const glm::vec3& p) {
  b = BoundsFromMinMax(glm::min(b.min(), p), glm::max(b.max(), p));
}

inline bool BoundsIntersect(const Bounds& a, const Bounds& b) {
  const glm::vec3 d = glm::abs(a.center - b.center), e = (a.size + b.size) * 0.5f;
  return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

}  // namespace ke
