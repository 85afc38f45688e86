#pragma once
// TrailRenderer: leaves a trail of world points behind its object while
// emitting; each point fades out after `time` seconds of game time.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace ke {

class TrailRenderer : public Renderer {
 public:
  float time = 5.0f;
  float startWidth = 1.0f;
  float endWidth = 0.0f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool autodestruct = false;

  struct Point {
    glm::vec3 position;
    float age;
  };
  float widthMultiplier() const { return startWidth; }
  void SetWidth(float w) { startWidth = w; }
  void Clear() { m_points.clear(); }
  int positionCount() const { return int(m_points.size()); }
  const std::vector<Point>& points() const { return m_points; }

  Bounds bounds() const override;
  void OnEnable() override;
  void LateUpdate() override;
  static void Reflect();

 private:
  std::vector<Point> m_points;
};

}  // namespace ke
