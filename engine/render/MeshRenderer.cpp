/*
 * Derives a primitive kind and bounding boxes from the renderer's mesh name. The name is the only
 * record of the kind: primitive() parses it on each call, localBounds() uses the result to choose
 * which parts of size count, and bounds() carries that box into world space.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"

namespace ke {
namespace {
// Indexed by PrimitiveType value, so the order must match the enum.
const char* const kNames[] = {"Box", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"};
}

const char* MeshRenderer::PrimitiveName(PrimitiveType type) {
  const int i = int(type);
  return i >= 0 && i < 6 ? kNames[i] : "Mesh";
}

PrimitiveType MeshRenderer::primitive() const {
  if (mesh == "Cube") return PrimitiveType::Box;
  for (int i = 0; i < 6; ++i)
    if (mesh == kNames[i]) return PrimitiveType(i);
  return PrimitiveType::MeshAsset;
}

void MeshRenderer::SetPrimitive(PrimitiveType type) { mesh = PrimitiveName(type); }

Bounds MeshRenderer::localBounds() const {
  glm::vec3 s = size;
  // Drops the axes a shape ignores: a Cylinder of size (2, 3, 9) gets the box (2, 3, 2).
  switch (primitive()) {
    case PrimitiveType::Sphere:
      s = glm::vec3(size.x);
      break;
    case PrimitiveType::Cylinder:
    case PrimitiveType::Capsule:
      s = glm::vec3(size.x, size.y, size.x);
      break;
    case PrimitiveType::Plane:
      s = glm::vec3(size.x, 0.0f, size.z);
      break;
    case PrimitiveType::Quad:
      s = glm::vec3(size.x, size.y, 0.0f);
      break;
    default:
      break;
  }
  return Bounds{center, s};
}

Bounds MeshRenderer::bounds() const {
  const Bounds local = localBounds();
  if (!transform) return local;
  // World box around the transformed local box (centre plus |M| x extents).
  const glm::mat4 m = transform->localToWorldMatrix();
  const glm::vec3 c = glm::vec3(m * glm::vec4(local.center, 1.0f));
  const glm::mat3 a(m);
  glm::vec3 e(0.0f);
  // Absolute values stop rotated axes cancelling out: a unit cube turned 45 degrees about Y gets
  // 0.354 + 0.354 = 0.707 in x, so a width of 1.414.
  for (int col = 0; col < 3; ++col) e += glm::abs(a[col]) * local.extents()[col];
  return Bounds{c, e * 2.0f};
}

void MeshRenderer::Reflect() {
  Registry::Class<MeshRenderer, Renderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("size", &MeshRenderer::size)
      .Field("center", &MeshRenderer::center);
}

}  // namespace ke
