/*
 * Keeps one Bullet constraint in step with a joint's settings and bodies. Enabling puts the joint
 * on the world's list; the world then calls Build on dirty joints, which drops the old constraint,
 * works out the joint frame in both bodies and has the subclass make a new one. m_run records what
 * the last build used, and dirty() compares against it.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

Joint::~Joint() {
  if (m_run.world) m_run.world->RemoveJoint(this);
}

void Joint::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(gameObject)) w->AddJoint(this);
}

void Joint::OnDisable() {
  if (m_run.world) m_run.world->RemoveJoint(this);
}

bool Joint::dirty() const { return m_run.dirty || connectedBody.get() != m_run.b; }

bool Joint::Involves(const Rigidbody* rb) const {
  return rb && (m_run.a == rb || m_run.b == rb || connectedBody.get() == rb);
}

void Joint::DestroyConstraint() {
  if (!m_run.constraint) return;
  // The world keeps a bare pointer, so the constraint leaves it before being freed.
  if (m_run.world) m_run.world->dynamics()->removeConstraint(m_run.constraint.get());
  m_run.constraint.reset();
}

void Joint::Build() {
  m_run.dirty = false;
  DestroyConstraint();
  m_run.a = m_run.b = nullptr;
  if (!m_run.world || m_run.broken || !isActiveAndEnabled()) return;
  Rigidbody* a = GetComponent<Rigidbody>();
  if (!a || !a->inWorld()) return;
  m_run.a = a;
  Rigidbody* b = connectedBody.get();
  if (!b && connectedBody.lifeRecord()) return;  // the connected body is gone: no link
  // Stored before the checks below; otherwise dirty() would stay true while b is not ready.
  m_run.b = b;
  if (b && (b == a || !b->inWorld() || b->world() != m_run.world)) return;

  const glm::vec3 pos = transform->TransformPoint(anchor);
  glm::vec3 x = transform->TransformDirection(axis);
  x = glm::length(x) > 1e-6f ? glm::normalize(x) : glm::vec3(1, 0, 0);
  glm::vec3 y = transform->TransformDirection(SecondaryAxis());
  // Take out the part of y along x. If axis and secondary are both (0,1,0) nothing is left, so y
  // becomes (1,0,0) and z (0,0,-1).
  y -= x * glm::dot(x, y);
  if (glm::length(y) < 1e-4f) {
    y = std::fabs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    y -= x * glm::dot(x, y);
  }
  y = glm::normalize(y);
  const glm::vec3 z = glm::cross(x, y);
  // The axes are the columns of the basis.
  const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  const btTransform joint(basis, ToBt(pos));

  btRigidBody& ra = *a->state()->rb;
  btRigidBody& rb = b ? *b->state()->rb : btTypedConstraint::getFixedBody();
  const btTransform frameA = ra.getWorldTransform().inverse() * joint;
  // The fixed body sits at the origin, so the world frame serves unchanged.
  const btTransform frameB = b ? rb.getWorldTransform().inverse() * joint : joint;
  btTypedConstraint* c = CreateConstraint(ra, rb, frameA, frameB);
  if (!c) return;
  m_run.constraint.reset(c);
  m_run.world->dynamics()->addConstraint(c, !enableCollision);
  ra.activate(true);
  if (b) rb.activate(true);
}

void Joint::PrepareStep(float dt) {
  if (!m_run.constraint) return;
  const float limit = std::min(breakForce, breakTorque);
  // Bullet compares impulses, hence force times step: 100 over 0.02 s gives 2.
  m_run.constraint->setBreakingImpulseThreshold(std::isfinite(limit) ? std::max(0.0f, limit) * dt : SIMD_INFINITY);
}

bool Joint::CheckBroken() {
  // Bullet disables a constraint that passes its threshold; the broken flag then keeps Build from
  // remaking it.
  if (!m_run.constraint || m_run.constraint->isEnabled()) return false;
  m_run.broken = true;
  return true;
}

void Joint::Reflect() {
  Registry::Class<Joint, Component>("Joint")
      .Field("connectedBody", &Joint::connectedBody)
      .Field("anchor", &Joint::anchor)
      .Field("axis", &Joint::axis)
      .Field("breakForce", &Joint::breakForce)
      .Field("breakTorque", &Joint::breakTorque)
      .Field("enableCollision", &Joint::enableCollision);
}

}  // namespace ke
