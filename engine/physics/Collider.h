#pragma once
// Collider: a shape on an object. Colliders on a body's object and its
// children (down to the next body) form that body's compound; a collider with
// no body above it is static and follows its transform when code moves it.
// Triggers are separate objects with no contact response. `isTrigger`, the
// shape's fields and the object's layer are read at each physics step; a
// change takes effect then.
#include <array>
#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Unshared.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace ke {

struct ColliderState;
class PhysicsWorld;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  PhysicMaterial material;

  // The body this collider moves with (nearest Rigidbody up the hierarchy).
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape as the physics world has it.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect();

  // Internal, for the physics world.
  using Key = std::array<float, 10>;
  virtual Key ShapeKey() const = 0;
  // A new shape at the object's scale, centred on ShapeOffset().
  virtual btCollisionShape* CreateShape(const glm::vec3& scale, ColliderState& state) = 0;
  // Local point (before scale) the shape is centred on.
  virtual glm::vec3 ShapeOffset() const { return glm::vec3(0.0f); }
  ColliderState* state() const { return m_state.get(); }
  ColliderState& EnsureState();
  PhysicsWorld* world() const;

 private:
  Unshared<ColliderState> m_state;
};

}  // namespace ke
