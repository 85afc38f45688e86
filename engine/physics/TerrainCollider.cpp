/*
 * Turns a grid of height samples into a Bullet heightfield shape. Samples arrive through
 * SetHeightField or, if there are none by then, through Awake, and both raise m_version so that
 * ShapeKey changes even when only the heights differ. CreateShape and ShapeOffset must work from
 * the same height range, since one builds the shape and the other places it.
 */
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"

namespace ke {

void TerrainCollider::SetHeightField(const HeightField& field) {
  if (!field.valid()) {
    Log::Error("TerrainCollider height field rejected", "need at least 2x2 samples and width*depth heights on \"" +
                                                            (gameObject ? gameObject->name : "?") + "\"");
    return;
  }
  m_field = field;
  ++m_version;
  if (PhysicsWorld* w = world()) w->RefreshCollider(this);
}

void TerrainCollider::Awake() {
  if (m_field.valid()) return;
  for (auto& c : gameObject->components())
    if (auto* p = dynamic_cast<HeightFieldProvider*>(c.get()))
      if (const HeightField* f = p->GetHeightField(); f && f->valid()) {
        m_field = *f;
        ++m_version;
        return;
      }
}

Collider::Key TerrainCollider::ShapeKey() const {
  return {m_field.size.x, m_field.size.y, m_field.size.z, float(m_field.width), float(m_field.depth), float(m_version)};
}

glm::vec3 TerrainCollider::ShapeOffset() const {
  if (!m_field.valid()) return glm::vec3(0.0f);
  const auto [lo, hi] = std::minmax_element(m_field.heights.begin(), m_field.heights.end());
  // Bullet centres a heightfield on the middle of its bounds, so this offset puts the grid's
  // corner back at the origin. Heights from 0.2 to 0.8 with size.y 10 give 5 for y.
  return glm::vec3(m_field.size.x * 0.5f, 0.5f * (*lo + *hi) * m_field.size.y, m_field.size.z * 0.5f);
}

btCollisionShape* TerrainCollider::CreateShape(const glm::vec3& scale, ColliderState& state) {
  if (!m_field.valid() || m_field.size.x <= 0.0f || m_field.size.z <= 0.0f) return nullptr;
  // Bullet keeps a pointer to the heights, not a copy, so they live in state and must outlast the
  // shape.
  state.heights.resize(m_field.heights.size());
  for (size_t i = 0; i < m_field.heights.size(); ++i) state.heights[i] = m_field.heights[i] * m_field.size.y;
  const auto [lo, hi] = std::minmax_element(state.heights.begin(), state.heights.end());
  auto* shape = new btHeightfieldTerrainShape(m_field.width, m_field.depth, state.heights.data(), *lo, *hi, 1, false);
  // Cells number one less than samples: size.x 100 over 101 samples gives a spacing of 1. The
  // samples already include size.y, so y takes the scale alone.
  shape->setLocalScaling(btVector3(m_field.size.x / float(m_field.width - 1) * scale.x, scale.y,
                                   m_field.size.z / float(m_field.depth - 1) * scale.z));
  shape->buildAccelerator();
  return shape;
}

void TerrainCollider::Reflect() { Registry::Class<TerrainCollider, Collider>("TerrainCollider"); }

}  // namespace ke
