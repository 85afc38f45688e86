/*
 * Turns a point set into a Bullet convex hull. HullPoints picks the given vertices or generates a
 * primitive's points, CreateShape scales them and feeds them to Bullet, and ShapeKey condenses the
 * same inputs into numbers the world compares to notice an edit.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsState.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"

namespace ke {

namespace {
void Ring(std::vector<glm::vec3>& out, float r, float y, int n) {
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * float(i) / float(n);
    out.emplace_back(r * std::cos(a), y, r * std::sin(a));
  }
}
}  // namespace

std::vector<glm::vec3> MeshCollider::HullPoints() const {
  if (!vertices.empty()) return vertices;
  std::vector<glm::vec3> p;
  if (primitive == "Sphere") {
    // Seven rings between the poles, which are added singly below: 7 * 12 + 2 = 86 points. Ring 4
    // is the equator, radius 0.5 at y = 0.
    for (int i = 1; i < 8; ++i) {
      const float t = 3.14159265f * float(i) / 8.0f;
      Ring(p, 0.5f * std::sin(t), 0.5f * std::cos(t), 12);
    }
    p.emplace_back(0, 0.5f, 0);
    p.emplace_back(0, -0.5f, 0);
  } else if (primitive == "Capsule") {
    // Each pass adds a ring to both caps, from radius 0.5 at y = 0.5 and -0.5 up to the tips at 1
    // and -1, where the ring shrinks to a point.
    for (int i = 0; i <= 4; ++i) {
      const float t = 1.5707963f * float(i) / 4.0f;
      Ring(p, 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t), 12);
      Ring(p, 0.5f * std::cos(t), -0.5f - 0.5f * std::sin(t), 12);
    }
  } else if (primitive == "Cylinder") {
    Ring(p, 0.5f, 1.0f, 16);
    Ring(p, 0.5f, -1.0f, 16);
  } else if (primitive == "Plane") {
    for (float x : {-5.0f, 5.0f})
      for (float z : {-5.0f, 5.0f}) p.emplace_back(x, 0.0f, z);
  } else if (primitive == "Quad") {
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f}) p.emplace_back(x, y, 0.0f);
  } else {
    if (primitive != "Cube") Log::Error("MeshCollider primitive unknown", "\"" + primitive + "\", using a cube");
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) p.emplace_back(x, y, z);
  }
  return p;
}

Collider::Key MeshCollider::ShapeKey() const {
  Key k{};
  k[0] = float(vertices.size());
  for (const glm::vec3& v : vertices) {
    k[1] += v.x;
    k[2] += v.y;
    k[3] += v.z;
    k[4] += v.x * v.y + v.z;
  }
  // The remainder stays below 2^24, so a float holds it exactly.
  k[5] = float(std::hash<std::string>{}(primitive) % 1000003u);
  return k;
}

btCollisionShape* MeshCollider::CreateShape(const glm::vec3& scale, ColliderState&) {
  auto* hull = new btConvexHullShape();
  // Scale is baked into the points. Passing false puts off the bounds update until all points are
  // in.
  for (const glm::vec3& v : HullPoints()) hull->addPoint(ToBt(v * scale), false);
  hull->recalcLocalAabb();
  hull->setMargin(0.01f);
  return hull;
}

void MeshCollider::Reflect() {
  Registry::Class<MeshCollider, Collider>("MeshCollider")
      .Field("vertices", &MeshCollider::vertices)
      .Field("primitive", &MeshCollider::primitive)
      .Field("convex", &MeshCollider::convex);
}

}  // namespace ke
