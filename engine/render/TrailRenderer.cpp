/*
 * Keeps a list of world points, oldest first, that LateUpdate ages, trims and extends, and from
 * which the bounds are computed.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace ke {

// Starting empty keeps a re-enabled trail from joining its old place to the new one.
void TrailRenderer::OnEnable() { m_points.clear(); }

void TrailRenderer::LateUpdate() {
  const float dt = Time::deltaTime;
  // Ageing comes before adding, so a new point starts its first frame at age 0.
  for (Point& p : m_points) p.age += dt;
  m_points.erase(std::remove_if(m_points.begin(), m_points.end(), [this](const Point& p) { return p.age > time; }),
                 m_points.end());
  if (emitting && transform) {
    const glm::vec3 pos = transform->position();
    // Distance is measured from the last stored point, so slow movement adds up: at 0.04 a frame
    // and a minimum of 0.1, the third frame adds a point.
    if (m_points.empty() || glm::length(pos - m_points.back().position) >= minVertexDistance)
      m_points.push_back({pos, 0.0f});
  }
  if (autodestruct && m_points.empty() && !emitting && gameObject) Object::Destroy(gameObject);
}

Bounds TrailRenderer::bounds() const {
  if (m_points.empty()) return Renderer::bounds();
  Bounds b{m_points.front().position, glm::vec3(0.0f)};
  for (const Point& p : m_points) EncapsulateBounds(b, p.position);
  // The points trace the centre line, so the wider end is added.
  b.size += glm::vec3(std::max(startWidth, endWidth));
  return b;
}

void TrailRenderer::Reflect() {
  Registry::Class<TrailRenderer, Renderer>("TrailRenderer")
      .Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("autodestruct", &TrailRenderer::autodestruct)
      .Method("Clear", &TrailRenderer::Clear);
}

}  // namespace ke
