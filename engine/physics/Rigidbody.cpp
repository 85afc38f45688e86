/*
 * Carries calls on a body over to the btRigidBody in its BodyState, which PhysicsWorld builds
 * between enabling and disabling. Velocities, impulses and velocity changes reach Bullet at once,
 * while forces, accelerations and kinematic targets are stored in the state for the step. Pushes
 * do nothing on a kinematic body or one outside a world. Where pending collider or mass changes
 * would alter the result, the world is synced first.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // Quiet, so no exit callbacks run for a half-destroyed component. The world's destructor nulls
  // m_world, so either may go first.
  if (m_world) m_world->RemoveBody(this, true);
}

BodyState& Rigidbody::EnsureState() { return m_state.Ensure(); }

// Must hold before m_state->rb is dereferenced: the state can exist without a Bullet body, as
// after SetCenterOfMass on a disabled component.
bool Rigidbody::inWorld() const { return m_world && m_state && m_state->registered && m_state->rb; }

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(gameObject)) w->AddBody(this);
}

void Rigidbody::OnDisable() {
  if (m_world) m_world->RemoveBody(this);
}

glm::vec3 Rigidbody::velocity() const { return inWorld() ? ToGlm(m_state->rb->getLinearVelocity()) : glm::vec3(0.0f); }

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!inWorld() || isKinematic) return;
  m_state->rb->setLinearVelocity(ToBt(v));
  // Bullet does not integrate a sleeping body, so a real velocity has to wake it; setting zero
  // leaves a sleeper asleep.
  if (v != glm::vec3(0.0f)) m_state->rb->activate();
}

glm::vec3 Rigidbody::angularVelocity() const {
  return inWorld() ? ToGlm(m_state->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!inWorld() || isKinematic) return;
  m_state->rb->setAngularVelocity(ToBt(w));
  if (w != glm::vec3(0.0f)) m_state->rb->activate();
}

glm::vec3 Rigidbody::centerOfMass() const {
  // Colliders added or removed since the last sync may still shift the computed centre.
  if (m_world) m_world->SyncPending();
  return m_state ? m_state->com : glm::vec3(0.0f);
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
  BodyState& st = EnsureState();
  st.com = local;
  st.comSet = true;
  if (m_world) m_world->MarkBodyDirty(this);
}

void Rigidbody::ResetCenterOfMass() {
  BodyState& st = EnsureState();
  st.comSet = false;
  if (m_world) m_world->MarkBodyDirty(this);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (inWorld()) {
    m_world->SyncPending();
    // The Bullet body's origin is the centre of mass, not the transform's position.
    return ToGlm(m_state->rb->getWorldTransform().getOrigin());
  }
  return transform->position();
}

glm::vec3 Rigidbody::position() const { return transform->position(); }
glm::quat Rigidbody::rotation() const { return transform->rotation(); }
void Rigidbody::SetPosition(const glm::vec3& p) { transform->SetPosition(p); }
void Rigidbody::SetRotation(const glm::quat& q) { transform->SetRotation(q); }

void Rigidbody::MovePosition(const glm::vec3& p) {
  if (isKinematic && inWorld()) {
    // Only the last target set before a step counts. Position and rotation have separate flags, so
    // one can be moved without the other.
    m_state->targetPosition = p;
    m_state->hasTargetPosition = true;
  } else {
    transform->SetPosition(p);
  }
}

void Rigidbody::MoveRotation(const glm::quat& q) {
  if (isKinematic && inWorld()) {
    m_state->targetRotation = glm::normalize(q);
    m_state->hasTargetRotation = true;
  } else {
    transform->SetRotation(q);
  }
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  if (!inWorld() || isKinematic) return;
  // Bullet divides an impulse by the mass it holds, so a changed `mass` must be applied first. The
  // reference below is taken after the sync, which may rebuild the body.
  if (mode == ForceMode::Impulse) m_world->SyncBody(this);
  btRigidBody& b = *m_state->rb;
  switch (mode) {
    case ForceMode::Force:
      m_state->force += f;
      break;
    case ForceMode::Acceleration:
      m_state->accel += f;
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(ToBt(f));
      break;
    case ForceMode::VelocityChange:
      // Setting a velocity skips Bullet's axis factors, so they are applied here: with factor
      // (1,0,1), a push of (2,3,0) adds (2,0,0).
      b.setLinearVelocity(b.getLinearVelocity() + ToBt(f) * b.getLinearFactor());
      break;
  }
  b.activate();
}

// Only the rotation is applied, so the object's scale does not change the strength.
void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) { AddForce(transform->rotation() * f, mode); }

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  if (!inWorld() || isKinematic) return;
  if (mode == ForceMode::Impulse) m_world->SyncBody(this);
  btRigidBody& b = *m_state->rb;
  switch (mode) {
    case ForceMode::Force:
      m_state->torque += t;
      break;
    case ForceMode::Acceleration:
      m_state->angularAccel += t;
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(ToBt(t));
      break;
    case ForceMode::VelocityChange:
      b.setAngularVelocity(b.getAngularVelocity() + ToBt(t) * b.getAngularFactor());
      break;
  }
  b.activate();
}

void Rigidbody::AddRelativeTorque(const glm::vec3& t, ForceMode mode) { AddTorque(transform->rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& position, ForceMode mode) {
  if (!inWorld() || isKinematic) return;
  // Synced before `r` is measured, as a rebuild can move the centre of mass. A force (0,10,0)
  // applied 2 m along +x from it gives the torque (0,0,20).
  m_world->SyncBody(this);
  const glm::vec3 r = position - ToGlm(m_state->rb->getWorldTransform().getOrigin());
  AddForce(f, mode);
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Impulse:
      AddTorque(glm::cross(r, f), mode);
      break;
    // The torque of a mass-independent push: that of the force giving `f` per unit mass.
    case ForceMode::Acceleration:
      // Sent as a Force so that the inertia still counts. With mass 4, f = (0,3,0) and r =
      // (2,0,0), the torque is (0,0,24).
      AddTorque(glm::cross(r, f * mass), ForceMode::Force);
      break;
    case ForceMode::VelocityChange:
      AddTorque(glm::cross(r, f * mass), ForceMode::Impulse);
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!inWorld() || isKinematic) return;
  const glm::vec3 com = worldCenterOfMass();
  const glm::vec3 from = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
  // Range and fall-off use the true centre, only the direction uses the lowered one. With the
  // blast at the origin, the body at (3,0,0), radius 10, modifier 4 and force 100, the fall-off is
  // 0.7, the direction (0.6,0.8,0) and the push (42,56,0).
  const float dist = glm::length(com - position);
  if (radius > 0.0f && dist > radius) return;
  const float falloff = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
  glm::vec3 dir = com - from;
  const float len = glm::length(dir);
  // A body right at the source has no direction to be pushed in, so it goes straight up instead of
  // dividing by zero.
  dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(dir * (force * falloff), mode);
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
  if (!inWorld()) return glm::vec3(0.0f);
  const btRigidBody& b = *m_state->rb;
  // Despite its name, Bullet's call takes an offset from the centre of mass in world axes.
  return ToGlm(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getWorldTransform().getOrigin()));
}

glm::vec3 Rigidbody::GetRelativePointVelocity(const glm::vec3& localPoint) const {
  return GetPointVelocity(transform->TransformPoint(localPoint));
}

void Rigidbody::Sleep() {
  if (!inWorld() || isKinematic) return;
  // Cleared first, so that the body does not resume its old motion when woken.
  m_state->rb->setLinearVelocity(btVector3(0, 0, 0));
  m_state->rb->setAngularVelocity(btVector3(0, 0, 0));
  m_state->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  // Forced, because a plain activate() skips kinematic bodies.
  if (inWorld()) m_state->rb->activate(true);
}

bool Rigidbody::IsSleeping() const { return inWorld() && !isKinematic && !m_state->rb->isActive(); }

void Rigidbody::Reflect() {
  Registry::Class<Rigidbody, Component>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
      .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
      .Field("sleepThreshold", &Rigidbody::sleepThreshold)
      .Field("interpolation", &Rigidbody::interpolation)
      .Method("WakeUp", &Rigidbody::WakeUp)
      .Method("Sleep", &Rigidbody::Sleep);
}

}  // namespace ke
