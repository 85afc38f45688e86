/*
 * Stores the points of a line, guards access by index and works out the world-space box around
 * them.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"

namespace ke {

// A negative count empties the line. Growing adds points at the origin, and shrinking drops them
// from the end.
void LineRenderer::SetPositionCount(int count) { positions.resize(size_t(std::max(0, count)), glm::vec3(0.0f)); }

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  if (index >= 0 && index < positionCount()) positions[size_t(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[size_t(index)] : glm::vec3(0.0f);
}

glm::vec3 LineRenderer::WorldPosition(int index) const {
  const glm::vec3 p = GetPosition(index);
  return useWorldSpace || !transform ? p : transform->TransformPoint(p);
}

// Starts from a zero-size box at the first point, so the origin is not drawn in by mistake. The
// wider end is added to each axis, half per side: points (0,0,0) and (10,0,0) with widths 1 and 3
// give size (13, 3, 3).
Bounds LineRenderer::bounds() const {
  if (positions.empty()) return Renderer::bounds();
  Bounds b{WorldPosition(0), glm::vec3(0.0f)};
  for (int i = 1; i < positionCount(); ++i) EncapsulateBounds(b, WorldPosition(i));
  b.size += glm::vec3(std::max(startWidth, endWidth));
  return b;
}

void LineRenderer::Reflect() {
  Registry::Class<LineRenderer, Renderer>("LineRenderer")
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop);
}

}  // namespace ke
