// Bodies, wheels and joints joining the world, the per-step check of the
// public fields, and the scene's destruction hooks.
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

// Counts the ancestors: 0 for a root, 2 for a grandchild. Bodies are kept in order of this depth,
// so a parent comes before the bodies below it.
int DepthOf(const Transform* t) {
  int d = 0;
  for (; t && t->parent(); t = t->parent()) ++d;
  return d;
}

// Bullet multiplies motion by this factor per world axis: freezing X alone gives (0, 1, 1).
btVector3 LinearFactor(int c) {
  return btVector3(c & int(RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                   c & int(RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                   c & int(RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
}
btVector3 AngularFactor(int c) {
  return btVector3(c & int(RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                   c & int(RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                   c & int(RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
}

}  // namespace

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AddBody(Rigidbody* rb) {
  // The state may outlive a registration, so the flag, not the state's existence, tells whether
  // the body has already joined.
  BodyState& st = rb->EnsureState();
  if (st.registered) return;
  st.registered = true;
  rb->SetWorld(this);
  st.depth = DepthOf(rb->transform);
  // Joins at the end; one shallower than the last is moved up at the next tidy.
  if (!m_bodies.empty() && (!m_bodies.back() || m_bodies.back()->state()->depth > st.depth)) m_bodiesUnsorted = true;
  // The slot is the body's index in m_bodies, which lets RemoveBody clear its entry without a
  // search.
  st.slot = int(m_bodies.size());
  m_bodies.push_back(rb);
  st.proxy = PhysicsProxy{rb, nullptr, false};
  st.compound = std::make_unique<btCompoundShape>();
  // Bullet needs a shape from the start; the placeholder serves until RebuildBody makes the real
  // compound.
  st.compound->addChildShape(btTransform::getIdentity(), &m_bt->placeholder);
  // A mass of zero would make the body static in Bullet, hence the lower bound. There is no motion
  // state, so poses are set on the body directly.
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass, 1e-4f), nullptr, st.compound.get());
  st.rb = std::make_unique<btRigidBody>(info);
  st.rb->setUserPointer(&st.proxy);
  // Bullet's own gravity and damping are switched off, so neither alters the velocity during a
  // step.
  st.rb->setFlags(st.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  st.rb->setGravity(btVector3(0, 0, 0));
  st.rb->setDamping(0, 0);
  st.rb->setCollisionFlags(st.rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  // A re-enabled body gets a fresh Bullet body: every setting is pushed again.
  st.mass = -1.0f;
  st.kinematic = false;
  st.constraints = -1;
  st.layer = -1;
  st.detection = -1;
  st.sleep = -1.0f;
  st.dirty = true;
  m_anyDirty = true;
  // Colliders and wheels already registered below it move onto it now, so queries made
  // before the next step see the body. Only its own subtree can change owner.
  RehomeBelow(rb->transform);
  // Build gives up on a joint whose body is not in the world, so any joint may have been waiting
  // for this one.
  for (Joint* j : m_joints) j->MarkDirty();
}

void PhysicsWorld::RemoveBody(Rigidbody* rb, bool quiet) {
  BodyState* st = rb->state();
  if (!st || !st->registered || rb->world() != this) return;
  // Constraints refer to the Bullet body freed below, so they must go first. The joints stay on
  // the list, marked dirty.
  DropJointsOf(rb);
  std::vector<Collider*>& riders = m_riders;
  // Copied because the riders are needed again after they have been detached. Using a member for
  // the list reuses its storage.
  riders.assign(st->solids.begin(), st->solids.end());
  riders.insert(riders.end(), st->triggers.begin(), st->triggers.end());
  for (Collider* c : riders) Detach(c);
  if (st->rb->isInWorld()) m_bt->world.removeRigidBody(st->rb.get());
  // The body goes before the compound it points to.
  st->rb.reset();
  st->compound.reset();
  st->registered = false;
  rb->SetWorld(nullptr);
  // The entry is emptied, not erased, so the slots of the other bodies stay right. Loops over
  // m_bodies must therefore check for null unless TidyBodies has just run.
  m_bodies[size_t(st->slot)] = nullptr;
  st->slot = -1;
  ++m_deadBodies;
  // By now the body is fully unregistered, so each collider can look for another owner or stand
  // alone.
  for (Collider* c : riders) {
    if (!quiet) EndPairsOf(c);
    Attach(c, FindOwner(c));
  }
  for (WheelCollider* w : m_wheels)
    if (w->carrier() == rb) w->FindBody();
  if (!quiet) FlushPendingExits();
}

void PhysicsWorld::MarkBodyDirty(Rigidbody* rb) {
  // Sets flags only; the work is done in SyncPending, so several changes before it cost a single
  // rebuild.
  if (!rb || !rb->state()) return;
  rb->state()->dirty = true;
  m_anyDirty = true;
}

void PhysicsWorld::RebuildBody(Rigidbody* rb) {
  BodyState& st = *rb->state();
  st.dirty = false;
  Transform* t = rb->transform;
  const glm::vec3 bodyScale = t->lossyScale();
  const glm::quat q = t->rotation();
  const glm::quat qInv = glm::inverse(q);

  // Centre of mass: the volume-weighted centre of the solid shapes, unless set.
  if (!st.comSet) {
    // Each shape weighs in by the volume of its bounding box, at least 1e-6 so that a flat one
    // still counts. Boxes of volume 1 at x = 0 and 3 at x = 4 put the centre at x = 3.
    glm::vec3 sum(0.0f);
    float total = 0.0f;
    for (Collider* c : st.solids) {
      btVector3 mn, mx;
      c->state()->shape->getAabb(btTransform::getIdentity(), mn, mx);
      const btVector3 e = mx - mn;
      const float vol = std::max(float(e.x() * e.y() * e.z()), 1e-6f);
      sum += vol * t->InverseTransformPoint(c->transform->TransformPoint(c->ShapeOffset()));
      total += vol;
    }
    st.com = total > 0.0f ? sum / total : glm::vec3(0.0f);
  }
  // At position (5,0,0) with scale 2 and no rotation, a local centre of (0,1,0) lands at (5,2,0).
  const glm::vec3 comWorld = t->position() + q * (bodyScale * st.com);

  const btVector3 linVel = st.rb->getLinearVelocity();
  const btVector3 angVel = st.rb->getAngularVelocity();
  const bool wasIn = st.rb->isInWorld();
  // Out of the world while its shape changes, so that no cached pair refers to the old compound.
  if (wasIn) m_bt->world.removeRigidBody(st.rb.get());

  auto compound = std::make_unique<btCompoundShape>(true, int(st.solids.size()) + 1);
  for (Collider* c : st.solids) {
    // Bullet takes the body's origin as its centre of mass, so each child is placed relative to
    // that point and not to the object's pivot.
    const glm::vec3 centre = c->transform->TransformPoint(c->ShapeOffset());
    compound->addChildShape(ToBt(qInv * (centre - comWorld), qInv * c->transform->rotation()), c->state()->shape.get());
  }
  if (st.solids.empty()) compound->addChildShape(btTransform::getIdentity(), &m_bt->placeholder);
  // The body is switched to the new compound before the next line frees the old one.
  st.rb->setCollisionShape(compound.get());
  st.compound = std::move(compound);
  st.rb->setWorldTransform(ToBt(comWorld, q));
  // The interpolation pose moves along too, or Bullet would take the jump for motion.
  st.rb->setInterpolationWorldTransform(st.rb->getWorldTransform());
  // Restored before the settings are applied, because those clear the velocities again if the body
  // is kinematic.
  st.rb->setLinearVelocity(linVel);
  st.rb->setAngularVelocity(angVel);
  st.mass = -1.0f;  // re-apply mass and inertia for the new shape
  ApplyBodySettings(rb);
  // ApplyBodySettings adds the body itself when kind, layer or detection changed; this covers the
  // other rebuilds. Without solids, group and mask are 0: the body moves but touches nothing.
  if (!st.rb->isInWorld()) {
    m_bt->world.addRigidBody(st.rb.get(), st.solids.empty() ? 0 : GroupOf(st.layer),
                             st.solids.empty() ? 0 : int(Physics::LayerMask(st.layer)));
  }
  st.stamp = t->changeStamp();
  // Joint frames are relative to the centre of mass, which may just have shifted.
  for (Joint* j : m_joints)
    if (j->Involves(rb)) j->MarkDirty();
}

// Pushes the public fields into Bullet where they changed. Changes of kind
// (kinematic), layer or collision detection re-add the body so cached pairs go.
void PhysicsWorld::ApplyBodySettings(Rigidbody* rb) {
  BodyState& st = *rb->state();
  btRigidBody& b = *st.rb;
  const int layer = LayerOf(rb);
  // Compared before any cached value is overwritten below; the body has to be out of the world
  // while its flags change.
  const bool readd =
      st.kinematic != rb->isKinematic || st.layer != layer || st.detection != int(rb->collisionDetectionMode);
  const bool massChanged = st.mass != rb->mass || st.kinematic != rb->isKinematic;
  if (readd && b.isInWorld()) m_bt->world.removeRigidBody(&b);
  if (massChanged) {
    const float m = std::max(rb->mass, 1e-4f);
    if (rb->isKinematic) {
      b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b.setMassProps(0, btVector3(0, 0, 0));
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      // Keeps a kinematic body from falling asleep.
      b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(0, 0, 0);
      // Zero inertia would keep Bullet from turning the body at all, so one without solids gets
      // 0.1 per unit of mass: 0.2 on each axis for a mass of 2.
      if (!st.solids.empty())
        st.compound->calculateLocalInertia(m, inertia);
      else
        inertia = btVector3(1, 1, 1) * (0.1f * m);
      b.setMassProps(m, inertia);
      // The plain setter refuses to leave DISABLE_DEACTIVATION, so a body that was kinematic has
      // to be forced out of it to be able to sleep again.
      if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
      b.activate(true);
    }
    // The world-space inertia is derived from the local one and must follow it.
    b.updateInertiaTensor();
    st.mass = rb->mass;
    st.kinematic = rb->isKinematic;
  }
  if (st.constraints != int(rb->constraints)) {
    st.constraints = int(rb->constraints);
    b.setLinearFactor(LinearFactor(st.constraints));
    b.setAngularFactor(AngularFactor(st.constraints));
  }
  if (st.sleep != rb->sleepThreshold) {
    // Energy per unit mass e = v^2 / 2: the speed (and spin) below which it may sleep.
    st.sleep = rb->sleepThreshold;
    // A threshold of 0.005 gives a speed of 0.1. Negative values count as 0.
    const float v = std::sqrt(2.0f * std::max(0.0f, rb->sleepThreshold));
    b.setSleepingThresholds(v, v);
  }
  st.detection = int(rb->collisionDetectionMode);
  // Worked out on each call, since the compound may be new. Half extents of 0.5, 0.1 and 1 give r
  // = 0.1: sweeping starts once a step moves the body more than 0.05, with a sphere of 0.08 that
  // fits inside the shape.
  if (rb->collisionDetectionMode != CollisionDetectionMode::Discrete) {
    btVector3 mn, mx;
    st.compound->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 e = (mx - mn) * 0.5f;
    const float r = std::max(0.01f, float(std::min({e.x(), e.y(), e.z()})));
    b.setCcdMotionThreshold(r * 0.5f);
    b.setCcdSweptSphereRadius(r * 0.8f);
  } else {
    // A threshold of 0 turns continuous detection off.
    b.setCcdMotionThreshold(0);
  }
  st.layer = layer;
  if (readd && !b.isInWorld()) {
    m_bt->world.addRigidBody(&b, st.solids.empty() ? 0 : GroupOf(layer),
                             st.solids.empty() ? 0 : int(Physics::LayerMask(layer)));
  }
}

void PhysicsWorld::ReaddBody(Rigidbody* rb) {
  btRigidBody& b = *rb->state()->rb;
  if (b.isInWorld()) m_bt->world.removeRigidBody(&b);
  // Uses the layer last applied, not the object's current one; ApplyBodySettings handles a layer
  // change.
  const int layer = rb->state()->layer;
  const bool empty = rb->state()->solids.empty();
  m_bt->world.addRigidBody(&b, empty ? 0 : GroupOf(layer), empty ? 0 : int(Physics::LayerMask(layer)));
}

// ---------------------------------------------------------------- wheels, joints

void PhysicsWorld::AddWheel(WheelCollider* w) {
  if (std::find(m_wheels.begin(), m_wheels.end(), w) != m_wheels.end()) return;
  m_wheels.push_back(w);
  w->SetWorld(this);
  w->FindBody();
}

void PhysicsWorld::RemoveWheel(WheelCollider* w) {
  m_wheels.erase(std::remove(m_wheels.begin(), m_wheels.end(), w), m_wheels.end());
  w->SetWorld(nullptr);
}

void PhysicsWorld::AddJoint(Joint* j) {
  if (std::find(m_joints.begin(), m_joints.end(), j) != m_joints.end()) return;
  m_joints.push_back(j);
  j->SetWorld(this);
  j->MarkDirty();
}

void PhysicsWorld::RemoveJoint(Joint* j) {
  // Must come before SetWorld(nullptr): DestroyConstraint needs the world to take the constraint
  // out of Bullet.
  j->DestroyConstraint();
  m_joints.erase(std::remove(m_joints.begin(), m_joints.end(), j), m_joints.end());
  j->SetWorld(nullptr);
}

void PhysicsWorld::DropJointsOf(Rigidbody* rb) {
  for (Joint* j : m_joints)
    if (j->Involves(rb)) {
      // The joint stays listed and dirty, so the next SyncPending tries to build it again.
      j->DestroyConstraint();
      j->MarkDirty();
    }
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::SyncPending() {
  // The order matters: collider checks can mark bodies dirty, and rebuilding a body marks its
  // joints dirty, so each stage picks up what the one before it left.
  if (m_rehome) Rehome();
  if (!m_fresh.empty()) {
    std::vector<Ref<Collider>> fresh;
    // Swapped out first, so colliders that join m_fresh during the checks do not disturb the list
    // being walked.
    fresh.swap(m_fresh);
    for (auto& r : fresh)
      if (Collider* c = r.get(); c && c->state() && c->state()->registered && c->state()->world == this)
        CheckCollider(c);
  }
  if (m_anyDirty) {
    m_anyDirty = false;
    // Clears out emptied slots; the loop below does not check for null.
    TidyBodies();
    for (Rigidbody* rb : m_bodies)
      if (rb->state()->dirty) RebuildBody(rb);
  }
  for (Joint* j : m_joints)
    if (j->dirty()) j->Build();
}

void PhysicsWorld::SyncBody(Rigidbody* rb) {
  SyncPending();
  BodyState* st = rb->state();
  if (!st || !st->registered) return;
  // Only these three fields prompt a push here. A changed layer, detection mode or sleep threshold
  // otherwise waits for CheckChanges.
  if (st->mass != rb->mass || st->kinematic != rb->isKinematic || st->constraints != int(rb->constraints))
    ApplyBodySettings(rb);
}

// Rebuilds a collider whose shape fields, trigger flag or layer changed.
bool PhysicsWorld::CheckCollider(Collider* c) {
  ColliderState& st = *c->state();
  if (st.trigger == c->isTrigger && st.layer == LayerOf(c) && st.key == c->ShapeKey()) return false;
  // Remembered because re-adding may give the collider another owner; the old and the new body
  // both need a rebuild, as their compounds change.
  Rigidbody* owner = st.owner;
  EndPairsOf(c);
  ReaddCollider(c);
  if (owner) MarkBodyDirty(owner);
  if (st.owner && st.owner != owner) MarkBodyDirty(st.owner);
  return true;
}

void PhysicsWorld::CheckChanges() {
  TidyColliders();
  TidyBodies();
  if (m_matrixVersion != Physics::matrixVersion()) ApplyLayerMatrix();
  for (size_t i = 0; i < m_colliders.size(); ++i) {
    Collider* c = m_colliders[i];
    // A slot can be empty, and going by index stays valid even if the list grows during a check.
    if (!c) continue;
    ColliderState& st = *c->state();
    if (CheckCollider(c)) continue;
    // Only a collider without a body is placed from its own transform here, and only when the
    // stamp shows it has moved.
    if (st.object && !st.owner && c->transform->changeStamp() != st.stamp) {
      PlaceColliderObject(c);
      m_bt->world.updateSingleAabb(st.object.get());
    }
  }
  for (Rigidbody* rb : m_bodies) {
    if (!rb) continue;
    BodyState& st = *rb->state();
    if (st.mass != rb->mass || st.kinematic != rb->isKinematic || st.constraints != int(rb->constraints) ||
        st.layer != LayerOf(rb) || st.detection != int(rb->collisionDetectionMode) || st.sleep != rb->sleepThreshold) {
      // Contacts are ended while st still holds the old values; applying the settings re-adds the
      // body and Bullet forgets its pairs.
      if (st.kinematic != rb->isKinematic || st.layer != LayerOf(rb))
        for (Collider* c : st.solids) EndPairsOf(c);
      // A body waiting for its rebuild gets its settings there, with its real
      // shape: added now it would sit at the origin as a placeholder and pair
      // with every other newcomer, only to be taken out again.
      if (!st.dirty) ApplyBodySettings(rb);
    }
  }
  // Last, so that everything marked dirty above is rebuilt in this same call.
  SyncPending();
}

// Matrix changed: re-add every object so Bullet drops cached pairs that the
// new matrix forbids and finds the ones it now allows.
void PhysicsWorld::ApplyLayerMatrix() {
  m_matrixVersion = Physics::matrixVersion();
  for (Rigidbody* rb : m_bodies)
    if (rb && rb->state()->rb->isInWorld()) ReaddBody(rb);
  for (Collider* c : m_colliders) {
    if (!c) continue;
    ColliderState& st = *c->state();
    // A collider with no Bullet object of its own has nothing to re-add.
    if (!st.object) continue;
    m_bt->world.removeCollisionObject(st.object.get());
    m_bt->world.addCollisionObject(st.object.get(), GroupOf(st.layer), int(Physics::LayerMask(st.layer)));
    m_bt->world.updateSingleAabb(st.object.get());
  }
}

// ---------------------------------------------------------------- destruction hooks

void PhysicsWorld::OnObjectDestroyed(GameObject* go) {
  // OnDisable has normally unregistered everything; this catches components
  // freed without it. Joints go before bodies.
  for (auto& c : go->components())
    if (auto* j = dynamic_cast<Joint*>(c.get())) RemoveJoint(j);
  // Joints come round a second time here, which does nothing: the constraint is gone and the joint
  // is off the list.
  for (auto& c : go->components()) OnComponentDestroyed(c.get());
}

void PhysicsWorld::OnComponentDestroyed(Component* c) {
  // Other kinds of component match no branch and are ignored.
  if (auto* j = dynamic_cast<Joint*>(c)) {
    RemoveJoint(j);
  } else if (auto* rb = dynamic_cast<Rigidbody*>(c)) {
    RemoveBody(rb);
  } else if (auto* col = dynamic_cast<Collider*>(c)) {
    RemoveCollider(col);
  } else if (auto* w = dynamic_cast<WheelCollider*>(c)) {
    RemoveWheel(w);
  }
}

}  // namespace ke
