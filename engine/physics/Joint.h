#pragma once
// Joint: ties its object's body to `connectedBody`, or to the world when that
// is null. The constraint is made when both bodies are in the world, re-made
// when `connectedBody` changes or a body is rebuilt, and removed before
// either body leaves. A connected body that is destroyed drops the link (the
// body hangs free) until another is assigned. Past breakForce/breakTorque
// (per step impulse over the step) the joint breaks and is destroyed.
#include <glm/glm.hpp>
#include <memory>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace ke {

class PhysicsWorld;

class Joint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0.0f};  // local to this object
  glm::vec3 axis{1.0f, 0.0f, 0.0f};
  float breakForce = kInfinity;
  float breakTorque = kInfinity;
  bool enableCollision = false;

  bool broken() const { return m_run.broken; }

  void OnEnable() override;
  void OnDisable() override;
  ~Joint() override;

  static void Reflect();

  // Internal, for the physics world.
  void SetWorld(PhysicsWorld* w) { m_run.world = w; }
  void MarkDirty() { m_run.dirty = true; }
  bool dirty() const;
  void Build();
  void DestroyConstraint();
  bool Involves(const Rigidbody* rb) const;
  void PrepareStep(float dt);
  bool CheckBroken();

 protected:
  // Second axis of the joint frame (Y), made square to `axis`.
  virtual glm::vec3 SecondaryAxis() const { return glm::vec3(0.0f, 1.0f, 0.0f); }
  // The constraint between `a` and `b` (b is the fixed world body when not
  // connected). `frameA`/`frameB` are the joint frame in each body's centre-
  // of-mass space, with X along `axis`.
  virtual btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                              const btTransform& frameB) = 0;

 private:
  struct Run {
    Run() = default;
    Run(const Run&) {}
    Run& operator=(const Run&) { return *this; }
    PhysicsWorld* world = nullptr;
    std::shared_ptr<btTypedConstraint> constraint;
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;  // null: the world
    bool dirty = true;
    bool broken = false;
  };
  Run m_run;
};

}  // namespace ke
