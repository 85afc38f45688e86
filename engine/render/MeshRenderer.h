#pragma once
// MeshRenderer: draws a primitive (or a named mesh asset) of a given size,
// centred on `center` in the object's local space. Sizes are full extents:
// Box (x, y, z), Sphere (diameter in x), Cylinder and Capsule (diameter in x,
// height in y, along local Y), Plane (x by z, flat, facing +Y), Quad (x by y,
// facing -Z).
#include <glm/glm.hpp>
#include <string>

#include "engine/render/Renderer.h"

namespace ke {

enum class PrimitiveType { Box = 0, Sphere, Cylinder, Capsule, Plane, Quad, MeshAsset };

class MeshRenderer : public Renderer {
 public:
  // "Box", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", or a mesh asset name.
  std::string mesh = "Box";
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};

  // Parsed from `mesh` ("Cube" is a Box too).
  PrimitiveType primitive() const;
  void SetMesh(const std::string& meshName) { mesh = meshName; }
  void SetPrimitive(PrimitiveType type);
  static const char* PrimitiveName(PrimitiveType type);

  // Local box of the mesh (before the transform).
  Bounds localBounds() const;
  Bounds bounds() const override;

  static void Reflect();
};

}  // namespace ke
