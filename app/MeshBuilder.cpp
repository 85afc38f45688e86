/*
 * Builds indexed triangle lists for simple solids, in memory and without touching GL. Flat shapes
 * are put together from AddQuad, round ones by turning a profile around Y in Lathe. Both append to
 * the mesh and offset their indices by the vertices already there, so one mesh can be made of
 * several pieces.
 */
#include "app/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr float kPi = 3.14159265358979f;

// Corners go around the edge in order, as the triangles are a-b-c and a-c-d. Each quad has its own
// four vertices, which gives box faces flat shading.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  const uint32_t base = uint32_t(m.vertices.size());
  for (const glm::vec3& p : {a, b, c, d}) m.vertices.push_back({p, n});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A lathe around Y from a profile of (radius, y, normal) rows.
struct ProfilePoint {
  float r, y;
  glm::vec2 n;  // (radial, y)
};
// Each profile row becomes a ring of vertices, and neighbouring rings are joined by two triangles
// per segment. Rows run from bottom to top along the outside, which keeps the triangles facing
// outward. segments must be at least 1.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  const uint32_t base = uint32_t(m.vertices.size());
  for (const ProfilePoint& p : profile)
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * float(s) / float(segments);
      const float cx = std::cos(a), sz = std::sin(a);
      m.vertices.push_back({{p.r * cx, p.y, p.r * sz}, glm::normalize(glm::vec3(p.n.x * cx, p.n.y, p.n.x * sz))});
    }
  const uint32_t row = uint32_t(segments + 1);
  // Written as i + 1 < size so that an empty profile does not wrap the unsigned count.
  for (uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
      const uint32_t a = base + i * row + s, b = a + row;
      for (uint32_t k : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(k);
    }
}
}  // namespace

MeshData BuildBox() {
  MeshData m;
  const float h = 0.5f;
  AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return m;
}

MeshData BuildSphere(int rings, int segments) {
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    // Latitude from -90 to 90 degrees. Its cosine and sine give both the position, at radius 0.5,
    // and the normal.
    const float t = -kPi * 0.5f + kPi * float(i) / float(rings);
    profile.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
  }
  MeshData m;
  Lathe(m, profile, segments);
  return m;
}

MeshData BuildCylinder(int segments) {
  // Three separate lathes, so the rims have one vertex for the cap and another for the side, each
  // with its own normal. Sharing them would round the edge in the lighting.
  MeshData m;
  Lathe(m, {{0.0f, -0.5f, {0, -1}}, {0.5f, -0.5f, {0, -1}}}, segments);
  Lathe(m, {{0.5f, -0.5f, {1, 0}}, {0.5f, 0.5f, {1, 0}}}, segments);
  Lathe(m, {{0.5f, 0.5f, {0, 1}}, {0.0f, 0.5f, {0, 1}}}, segments);
  return m;
}

MeshData BuildPlane() {
  MeshData m;
  AddQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
  return m;
}

MeshData BuildQuad() {
  MeshData m;
  AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return m;
}

MeshData BuildCapsule(float radius, float height, int rings, int segments) {
  radius = std::max(radius, 0.001f);
  // Half the straight part between the caps. Radius 0.5 and height 2 give 0.5; radius 1 and height
  // 1.5 would give -0.25, so it is clamped to 0 and a sphere remains.
  const float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {  // lower cap
    const float t = -kPi * 0.5f + 0.5f * kPi * float(i) / float(rings);
    profile.push_back({radius * std::cos(t), -half + radius * std::sin(t), {std::cos(t), std::sin(t)}});
  }
  // The equator is written by both caps, and Lathe joins those two rows into the straight side.
  for (int i = 0; i <= rings; ++i) {  // upper cap
    const float t = 0.5f * kPi * float(i) / float(rings);
    profile.push_back({radius * std::cos(t), half + radius * std::sin(t), {std::cos(t), std::sin(t)}});
  }
  MeshData m;
  Lathe(m, profile, segments);
  return m;
}

}  // namespace app
