#pragma once
// Convex hull of a point set: the given vertices, or the corners of a named
// primitive ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad") of
// unit size centred on the object. Concave meshes are taken as their hull.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace ke {

class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;
  std::string primitive = "Cube";  // used while `vertices` is empty
  bool convex = true;

  Key ShapeKey() const override;
  btCollisionShape* CreateShape(const glm::vec3& scale, ColliderState& state) override;
  static void Reflect();
  // The points the hull is built from, in local space.
  std::vector<glm::vec3> HullPoints() const;
};

}  // namespace ke
