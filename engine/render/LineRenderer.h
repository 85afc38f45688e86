#pragma once
// LineRenderer: a polyline the viewer draws, with widths and colours that
// run from the start to the end.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace ke {

class LineRenderer : public Renderer {
 public:
  std::vector<glm::vec3> positions;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;

  int positionCount() const { return int(positions.size()); }
  void SetPositionCount(int count);
  void SetPosition(int index, const glm::vec3& p);
  glm::vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<glm::vec3>& list) { positions = list; }
  void SetWidth(float start, float end) { startWidth = start, endWidth = end; }
  void SetColors(const Color& start, const Color& end) { startColor = start, endColor = end; }
  // Point `index` in world space.
  glm::vec3 WorldPosition(int index) const;

  Bounds bounds() const override;
  static void Reflect();
};

}  // namespace ke
