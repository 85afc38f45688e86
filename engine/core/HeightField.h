#pragma once
// A terrain's height samples, shared by the render model (Terrain) and the
// physics layer (TerrainCollider) so both see one ground.
// Samples are row-major: heights[z * width + x], each 0..1 of size.y.
// Sample (0,0) is at the terrain's local origin; sample (width-1, depth-1)
// at (size.x, ?, size.z).
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

namespace ke {

struct HeightField {
  int width = 0;
  int depth = 0;
  glm::vec3 size{0.0f};
  std::vector<float> heights;

  bool valid() const { return width >= 2 && depth >= 2 && int(heights.size()) == width * depth; }

  float Sample(int x, int z) const {
    x = std::clamp(x, 0, width - 1);
    z = std::clamp(z, 0, depth - 1);
    return heights[size_t(z) * size_t(width) + size_t(x)] * size.y;
  }

  // Height in metres at local (x, z), bilinear between samples, clamped to the edges.
  float SampleHeight(float localX, float localZ) const {
    if (!valid() || size.x <= 0.0f || size.z <= 0.0f) return 0.0f;
    const float fx = std::clamp(localX / size.x, 0.0f, 1.0f) * float(width - 1);
    const float fz = std::clamp(localZ / size.z, 0.0f, 1.0f) * float(depth - 1);
    const int x0 = int(std::floor(fx)), z0 = int(std::floor(fz));
    const float tx = fx - float(x0), tz = fz - float(z0);
    const float h00 = Sample(x0, z0), h10 = Sample(x0 + 1, z0);
    const float h01 = Sample(x0, z0 + 1), h11 = Sample(x0 + 1, z0 + 1);
    return (h00 * (1 - tx) + h10 * tx) * (1 - tz) + (h01 * (1 - tx) + h11 * tx) * tz;
  }
};

}  // namespace ke
