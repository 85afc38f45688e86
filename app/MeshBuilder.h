#pragma once
// Triangle meshes for the primitives the render model names, built once in
// unit size (the renderer scales them), plus capsules and terrain grids.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace app {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec3 color{1.0f};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};

// Centred on the origin, 1 unit across.
MeshData BuildBox();
MeshData BuildSphere(int rings = 16, int segments = 24);
MeshData BuildCylinder(int segments = 24);
// Flat, facing +Y (x by z).
MeshData BuildPlane();
// Facing -Z (x by y).
MeshData BuildQuad();
// Full height `height` (at least the diameter), along Y.
MeshData BuildCapsule(float radius, float height, int rings = 8, int segments = 24);

}  // namespace app
