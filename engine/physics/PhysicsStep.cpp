// One physics step: teleports, wheels, our force/drag integration, Bullet's
// single internal step, write-back, joints, contacts.
#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

namespace {

// Bullet places a body at its centre of mass, so the local offset is scaled, rotated and added.
// With com (0, 1, 0), scale 2, no rotation and position (5, 0, 0), the frame sits at (5, 2, 0).
// PostStep does the reverse.
btTransform BodyFrameOf(const Rigidbody* rb, const glm::vec3& pos, const glm::quat& rot) {
  const glm::vec3 com = rb->state()->com * rb->transform->lossyScale();
  return ToBt(pos + rot * com, rot);
}

}  // namespace

void PhysicsWorld::FixedStep(float dt) {
  if (dt <= 0.0f) return;
  CheckChanges();
  PreStep(dt);
  UpdateJoints(dt, false);
  // With zero substeps allowed, Bullet advances by exactly dt and carries no leftover time into
  // the next call.
  m_bt->world.stepSimulation(dt, 0, dt);
  PostStep(dt);
  UpdateJoints(dt, true);
  GatherContacts();
  // Callbacks run last, since they may destroy or disable things that the loops of the earlier
  // stages walk over.
  DispatchEvents();
}

void PhysicsWorld::PreStep(float dt) {
  // Transforms moved by code since the last step.
  for (Rigidbody* rb : m_bodies) {
    if (!rb) continue;
    BodyState& st = *rb->state();
    btRigidBody& b = *st.rb;
    Transform* t = rb->transform;
    // PostStep stores the stamp after its own writes, so a difference here means something else
    // moved the transform.
    const bool moved = t->changeStamp() != st.stamp;
    if (b.isKinematicObject()) {
      if (st.hasTargetPosition || st.hasTargetRotation) {
        // Sweep: Bullet derives the kinematic velocity from the last pose.
        const glm::vec3 p = st.hasTargetPosition ? st.targetPosition : t->position();
        const glm::quat q = st.hasTargetRotation ? st.targetRotation : t->rotation();
        b.setWorldTransform(BodyFrameOf(rb, p, q));
        // A target serves one step only.
        st.hasTargetPosition = st.hasTargetRotation = false;
        t->SetPositionAndRotation(p, q);  // where the body is at the step's end
      } else if (moved) {
        b.setWorldTransform(BodyFrameOf(rb, t->position(), t->rotation()));
        // Bullet measures kinematic velocity from this earlier pose; making both equal turns the
        // move into a teleport without speed.
        b.setInterpolationWorldTransform(b.getWorldTransform());
      }
    } else if (moved) {
      b.setWorldTransform(BodyFrameOf(rb, t->position(), t->rotation()));
      b.setInterpolationWorldTransform(b.getWorldTransform());
      b.activate(true);
      // Brings the broadphase box to the new pose before the step.
      m_bt->world.updateSingleAabb(&b);
    }
    // Saved before forces and the solver act, for the relative velocity that contacts report.
    st.preVelocity = ToGlm(b.getLinearVelocity());
    st.preAngular = ToGlm(b.getAngularVelocity());
  }
  for (Collider* c : m_colliders) {
    if (!c) continue;
    ColliderState& st = *c->state();
    if (st.object && st.owner && c->transform->changeStamp() != st.stamp) PlaceColliderObject(c);
  }

  for (Rigidbody* rb : m_bodies)
    if (rb) rb->state()->wheelCount = 0;
  // Counting finishes before any wheel steps, so the first wheel finds the same totals as the
  // last.
  for (WheelCollider* w : m_wheels)
    if (Rigidbody* rb = w->carrier()) ++rb->state()->wheelCount;
  for (WheelCollider* w : m_wheels) w->PhysicsStep(dt);

  // Forces, gravity and drag, applied the way the game's tuning expects.
  const btVector3 g = ToBt(Physics::gravity);
  for (Rigidbody* rb : m_bodies) {
    if (!rb) continue;
    BodyState& st = *rb->state();
    btRigidBody& b = *st.rb;
    if (b.isKinematicObject()) {
      st.force = st.torque = st.accel = st.angularAccel = glm::vec3(0.0f);
      continue;
    }
    if (!b.isActive()) {  // AddForce wakes a sleeper; wheel loads alone do not
      st.force = st.torque = st.accel = st.angularAccel = glm::vec3(0.0f);
      continue;
    }
    // Accelerations act regardless of mass, while forces are scaled by the inverse mass.
    btVector3 a = ToBt(st.accel) + ToBt(st.force) * b.getInvMass();
    if (rb->useGravity) a += g;
    btVector3 v = b.getLinearVelocity() + a * b.getLinearFactor() * dt;
    // Dividing instead of subtracting means even huge drag cannot reverse the motion. Drag 5 at dt
    // 0.02 divides by 1.1, so a speed of 11 becomes 10.
    v *= 1.0f / (1.0f + std::max(0.0f, rb->drag) * dt);
    btVector3 alpha = ToBt(st.angularAccel) + b.getInvInertiaTensorWorld() * ToBt(st.torque);
    btVector3 w = b.getAngularVelocity() + alpha * b.getAngularFactor() * dt;
    w *= 1.0f / (1.0f + std::max(0.0f, rb->angularDrag) * dt);
    const float wMax = std::max(0.0f, rb->maxAngularVelocity);
    if (w.length2() > wMax * wMax) w *= wMax / w.length();
    b.setLinearVelocity(v);
    b.setAngularVelocity(w);
    // The loads are already in the velocity; anything left in Bullet's own accumulators would be
    // integrated on top.
    b.clearForces();
    st.force = st.torque = st.accel = st.angularAccel = glm::vec3(0.0f);
  }
}

void PhysicsWorld::PostStep(float) {
  // Parents before children, so a child body's world pose is written last.
  for (Rigidbody* rb : m_bodies) {
    if (!rb) continue;
    BodyState& st = *rb->state();
    btRigidBody& b = *st.rb;
    // A kinematic pose was settled in PreStep and a sleeper has not moved, so neither is written.
    if (b.isKinematicObject() || !b.isActive()) continue;
    const btTransform& w = b.getWorldTransform();
    const glm::quat q = glm::normalize(ToGlm(w.getRotation()));
    const glm::vec3 com = st.com * rb->transform->lossyScale();
    rb->transform->SetPositionAndRotation(ToGlm(w.getOrigin()) - q * com, q);
  }
  // A separate pass, because writing a parent may also change the stamps of its children.
  for (Rigidbody* rb : m_bodies)
    if (rb) rb->state()->stamp = rb->transform->changeStamp();
  for (Collider* c : m_colliders) {
    if (!c) continue;
    ColliderState& st = *c->state();
    if (st.object && st.owner && c->transform->changeStamp() != st.stamp) PlaceColliderObject(c);
  }
}

void PhysicsWorld::UpdateJoints(float dt, bool afterStep) {
  if (!afterStep) {
    for (Joint* j : m_joints) j->PrepareStep(dt);
    return;
  }
  // Broken joints are collected first, so that removing them does not disturb the list being
  // walked.
  std::vector<Joint*> broken;
  for (Joint* j : m_joints)
    if (j->CheckBroken()) broken.push_back(j);
  for (Joint* j : broken) {
    RemoveJoint(j);
    Object::Destroy(j);
  }
}

}  // namespace ke
