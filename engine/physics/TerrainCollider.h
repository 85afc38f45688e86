#pragma once
// Static ground from height samples. The render model's terrain calls
// SetHeightField; failing that, Awake takes the samples from a sibling
// component that implements HeightFieldProvider.
#include "engine/core/HeightField.h"
#include "engine/physics/Collider.h"

namespace ke {

class HeightFieldProvider {
 public:
  virtual ~HeightFieldProvider() = default;
  virtual const HeightField* GetHeightField() const = 0;
};

class TerrainCollider : public Collider {
 public:
  void SetHeightField(const HeightField& field);
  const HeightField& heightField() const { return m_field; }

  void Awake() override;

  Key ShapeKey() const override;
  btCollisionShape* CreateShape(const glm::vec3& scale, ColliderState& state) override;
  glm::vec3 ShapeOffset() const override;
  static void Reflect();

 private:
  HeightField m_field;
  uint32_t m_version = 0;
};

}  // namespace ke
