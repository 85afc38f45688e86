// Registration and rebuilding: keeps Bullet's objects in step with the
// components. A body is one btRigidBody whose compound holds the solid
// colliders of its object and children, shifted so the body's origin is the
// centre of mass. Triggers and static colliders are objects of their own.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

PhysicsProxy* ProxyOf(const btCollisionObject* o) {
  return o ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

Collider* ColliderOfWrap(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
  return nullptr;
}

namespace {

// Layer matrix plus our pair rules: nothing between two static things, nothing
// inside one body, and solid pairs only when one side is dynamic.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const PhysicsProxy* a = ProxyOf(o0);
    const PhysicsProxy* b = ProxyOf(o1);
    if (!a || !b) return true;
    if (!a->body && !b->body) return false;
    if (a->body && a->body == b->body) return false;
    if (!a->trigger && !b->trigger && o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) return false;
    return true;
  }
};
PairFilter g_filter;

// Friction and bounciness of a contact: the average of both colliders'.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  const Collider* c0 = ColliderOfWrap(w0);
  const Collider* c1 = ColliderOfWrap(w1);
  const PhysicMaterial def;
  const PhysicMaterial& m0 = c0 ? c0->material : def;
  const PhysicMaterial& m1 = c1 ? c1->material : def;
  cp.m_combinedFriction = 0.5f * (m0.dynamicFriction + m1.dynamicFriction);
  cp.m_combinedRestitution = 0.5f * (m0.bounciness + m1.bounciness);
  return true;
}

int LayerOf(const Component* c) { return c->gameObject ? std::clamp(c->gameObject->layer, 0, 31) : 0; }
int GroupOf(int layer) { return int(1u << unsigned(layer)); }

int DepthOf(const Transform* t) {
  int d = 0;
  for (; t && t->parent(); t = t->parent()) ++d;
  return d;
}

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

PhysicsWorld::PhysicsWorld(Scene& scene) : m_scene(scene), m_bt(std::make_unique<BulletContext>()) {
  m_bt->world.setGravity(btVector3(0, 0, 0));  // gravity is integrated by us, per body
  m_bt->world.getPairCache()->setOverlapFilterCallback(&g_filter);
  m_bt->world.setForceUpdateAllAabbs(false);  // statics are updated when moved
  m_bt->world.getSolverInfo().m_numIterations = 10;
  gContactAddedCallback = &CombineMaterials;
  m_matrixVersion = Physics::matrixVersion();
}

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the world (scene teardown frees systems first):
  // take their Bullet objects out and forget them.
  for (Joint* j : m_joints) j->DestroyConstraint();
  for (Collider* c : m_colliders) {
    ColliderState* st = c->state();
    if (st->object) m_bt->world.removeCollisionObject(st->object.get());
    st->object.reset();
    st->owner = nullptr;
    st->registered = false;
    st->world = nullptr;
  }
  for (Rigidbody* rb : m_bodies) {
    BodyState* st = rb->state();
    if (st->rb) m_bt->world.removeRigidBody(st->rb.get());
    st->rb.reset();
    st->compound.reset();
    st->solids.clear();
    st->triggers.clear();
    st->registered = false;
    rb->SetWorld(nullptr);
  }
  for (WheelCollider* w : m_wheels) w->SetWorld(nullptr);
  for (Joint* j : m_joints) j->SetWorld(nullptr);
  // What moved to another scene (DontDestroyOnLoad) carries on in that one's world.
  auto moved = [this](const Component* c) {
    return c->gameObject && c->gameObject->scene() && c->gameObject->scene() != &m_scene && c->isActiveAndEnabled();
  };
  for (Rigidbody* rb : m_bodies)
    if (moved(rb)) PhysicsWorld::Of(rb->gameObject)->AddBody(rb);
  for (Collider* c : m_colliders)
    if (moved(c)) PhysicsWorld::Of(c->gameObject)->AddCollider(c);
  for (WheelCollider* w : m_wheels)
    if (moved(w)) PhysicsWorld::Of(w->gameObject)->AddWheel(w);
  for (Joint* j : m_joints)
    if (moved(j)) PhysicsWorld::Of(j->gameObject)->AddJoint(j);
}

PhysicsWorld* PhysicsWorld::Of(const GameObject* go) {
  if (!go || !go->scene()) return nullptr;
  return go->scene()->GetOrCreateSystem<PhysicsWorld>();
}

btDiscreteDynamicsWorld* PhysicsWorld::dynamics() const { return &m_bt->world; }

// ---------------------------------------------------------------- colliders

Rigidbody* PhysicsWorld::FindOwner(const Collider* c) const {
  for (const Transform* t = c->transform; t; t = t->parent()) {
    Rigidbody* rb = t->gameObject->GetComponent<Rigidbody>();
    if (rb && rb->world() == this && rb->state() && rb->state()->registered) return rb;
  }
  return nullptr;
}

void PhysicsWorld::AddCollider(Collider* c) {
  ColliderState& st = c->EnsureState();
  if (st.registered) return;
  st.registered = true;
  st.world = this;
  m_colliders.push_back(c);
  m_fresh.push_back(Ref<Collider>(c));
  Attach(c, FindOwner(c));
}

void PhysicsWorld::RemoveCollider(Collider* c, bool quiet) {
  ColliderState* st = c->state();
  if (!st || !st->registered || st->world != this) return;
  Detach(c);
  st->shape.reset();
  st->registered = false;
  st->world = nullptr;
  m_colliders.erase(std::remove(m_colliders.begin(), m_colliders.end(), c), m_colliders.end());
  if (quiet) {
    m_pairs.erase(std::remove_if(m_pairs.begin(), m_pairs.end(), [c](const Pair& p) { return p.a == c || p.b == c; }),
                  m_pairs.end());
    MarkEventsDead(c);
  } else {
    EndPairsOf(c);
    FlushPendingExits();
  }
}

void PhysicsWorld::Attach(Collider* c, Rigidbody* owner) {
  ColliderState& st = *c->state();
  st.owner = owner;
  st.trigger = c->isTrigger;
  st.layer = LayerOf(c);
  const Collider::Key key = c->ShapeKey();
  if (st.shape && key != st.key) st.shape.reset();
  st.key = key;
  st.stamp = c->transform->changeStamp();
  if (!st.shape) {
    glm::vec3 scale = glm::abs(c->transform->lossyScale());
    st.shape.reset(c->CreateShape(scale, st));
    if (!st.shape) st.shape = std::make_unique<btSphereShape>(0.01f);
    st.shape->setUserPointer(c);
  }
  if (owner && !st.trigger) {
    owner->state()->solids.push_back(c);
    MarkBodyDirty(owner);
    return;
  }
  st.proxy = PhysicsProxy{owner, c, st.trigger};
  st.object = std::make_unique<btCollisionObject>();
  st.object->setCollisionShape(st.shape.get());
  st.object->setUserPointer(&st.proxy);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (st.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  st.object->setCollisionFlags(flags);
  if (owner) owner->state()->triggers.push_back(c);
  PlaceColliderObject(c);
  m_bt->world.addCollisionObject(st.object.get(), GroupOf(st.layer), int(Physics::LayerMask(st.layer)));
  // Triggers never sleep (they must see sleepers beside them); solid statics
  // stay asleep so only moving things are re-tested.
  if (st.trigger || owner)
    st.object->forceActivationState(DISABLE_DEACTIVATION);
  else
    st.object->forceActivationState(ISLAND_SLEEPING);
  m_bt->world.updateSingleAabb(st.object.get());
}

void PhysicsWorld::Detach(Collider* c) {
  ColliderState& st = *c->state();
  if (st.object) {
    m_bt->world.removeCollisionObject(st.object.get());
    st.object.reset();
  }
  if (Rigidbody* owner = st.owner) {
    BodyState& bs = *owner->state();
    auto& list = st.trigger ? bs.triggers : bs.solids;
    const bool wasSolid = std::find(bs.solids.begin(), bs.solids.end(), c) != bs.solids.end();
    bs.solids.erase(std::remove(bs.solids.begin(), bs.solids.end(), c), bs.solids.end());
    bs.triggers.erase(std::remove(bs.triggers.begin(), bs.triggers.end(), c), bs.triggers.end());
    (void)list;
    // The compound must never point at a freed shape: take the child out now,
    // the full rebuild (centre of mass, inertia) follows before the next use.
    if (wasSolid && bs.compound && st.shape) {
      bs.compound->removeChildShape(st.shape.get());
      MarkBodyDirty(owner);
    }
  }
  st.owner = nullptr;
}

void PhysicsWorld::PlaceColliderObject(Collider* c) {
  ColliderState& st = *c->state();
  if (!st.object) return;
  const glm::vec3 p = c->transform->TransformPoint(c->ShapeOffset());
  st.object->setWorldTransform(ToBt(p, c->transform->rotation()));
  st.object->setInterpolationWorldTransform(st.object->getWorldTransform());
  st.stamp = c->transform->changeStamp();
}

void PhysicsWorld::ReaddCollider(Collider* c) {
  Detach(c);
  c->state()->shape.reset();
  Attach(c, FindOwner(c));
}

void PhysicsWorld::RefreshCollider(Collider* c) {
  ColliderState* st = c->state();
  if (!st || !st->registered || st->world != this) return;
  Rigidbody* owner = st->owner;
  EndPairsOf(c);
  ReaddCollider(c);
  if (owner) MarkBodyDirty(owner);
  FlushPendingExits();
}

void PhysicsWorld::Rehome() {
  m_rehome = false;
  for (Collider* c : m_colliders) {
    Rigidbody* owner = FindOwner(c);
    if (owner != c->state()->owner) {
      Detach(c);
      Attach(c, owner);
    }
  }
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AddBody(Rigidbody* rb) {
  BodyState& st = rb->EnsureState();
  if (st.registered) return;
  st.registered = true;
  rb->SetWorld(this);
  st.depth = DepthOf(rb->transform);
  auto it = std::upper_bound(m_bodies.begin(), m_bodies.end(), st.depth,
                             [](int d, const Rigidbody* b) { return d < b->state()->depth; });
  m_bodies.insert(it, rb);
  st.proxy = PhysicsProxy{rb, nullptr, false};
  st.compound = std::make_unique<btCompoundShape>();
  st.compound->addChildShape(btTransform::getIdentity(), &m_bt->placeholder);
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass, 1e-4f), nullptr, st.compound.get());
  st.rb = std::make_unique<btRigidBody>(info);
  st.rb->setUserPointer(&st.proxy);
  st.rb->setFlags(st.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  st.rb->setGravity(btVector3(0, 0, 0));
  st.rb->setDamping(0, 0);
  st.rb->setCollisionFlags(st.rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  st.mass = -1.0f;
  st.layer = -1;
  st.dirty = true;
  m_anyDirty = true;
  m_rehome = true;
  // Colliders already registered below it move onto it now, so queries made
  // before the next step see the body.
  Rehome();
  for (WheelCollider* w : m_wheels) w->FindBody();
  for (Joint* j : m_joints) j->MarkDirty();
}

void PhysicsWorld::RemoveBody(Rigidbody* rb, bool quiet) {
  BodyState* st = rb->state();
  if (!st || !st->registered || rb->world() != this) return;
  DropJointsOf(rb);
  std::vector<Collider*> riders = st->solids;
  riders.insert(riders.end(), st->triggers.begin(), st->triggers.end());
  for (Collider* c : riders) Detach(c);
  if (st->rb->isInWorld()) m_bt->world.removeRigidBody(st->rb.get());
  st->rb.reset();
  st->compound.reset();
  st->registered = false;
  rb->SetWorld(nullptr);
  m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), rb), m_bodies.end());
  for (Collider* c : riders) {
    if (!quiet) EndPairsOf(c);
    Attach(c, FindOwner(c));
  }
  for (WheelCollider* w : m_wheels) w->FindBody();
  if (!quiet) FlushPendingExits();
}

void PhysicsWorld::MarkBodyDirty(Rigidbody* rb) {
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
  const glm::vec3 comWorld = t->position() + q * (bodyScale * st.com);

  const btVector3 linVel = st.rb->getLinearVelocity();
  const btVector3 angVel = st.rb->getAngularVelocity();
  const bool wasIn = st.rb->isInWorld();
  if (wasIn) m_bt->world.removeRigidBody(st.rb.get());

  auto compound = std::make_unique<btCompoundShape>(true, int(st.solids.size()) + 1);
  for (Collider* c : st.solids) {
    const glm::vec3 centre = c->transform->TransformPoint(c->ShapeOffset());
    compound->addChildShape(ToBt(qInv * (centre - comWorld), qInv * c->transform->rotation()), c->state()->shape.get());
  }
  if (st.solids.empty()) compound->addChildShape(btTransform::getIdentity(), &m_bt->placeholder);
  st.rb->setCollisionShape(compound.get());
  st.compound = std::move(compound);
  st.rb->setWorldTransform(ToBt(comWorld, q));
  st.rb->setInterpolationWorldTransform(st.rb->getWorldTransform());
  st.rb->setLinearVelocity(linVel);
  st.rb->setAngularVelocity(angVel);
  st.mass = -1.0f;  // re-apply mass and inertia for the new shape
  ApplyBodySettings(rb);
  if (!st.rb->isInWorld()) {
    m_bt->world.addRigidBody(st.rb.get(), st.solids.empty() ? 0 : GroupOf(st.layer),
                             st.solids.empty() ? 0 : int(Physics::LayerMask(st.layer)));
  }
  st.stamp = t->changeStamp();
  for (Joint* j : m_joints)
    if (j->Involves(rb)) j->MarkDirty();
}

// Pushes the public fields into Bullet where they changed. Changes of kind
// (kinematic), layer or collision detection re-add the body so cached pairs go.
void PhysicsWorld::ApplyBodySettings(Rigidbody* rb) {
  BodyState& st = *rb->state();
  btRigidBody& b = *st.rb;
  const int layer = LayerOf(rb);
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
      b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(0, 0, 0);
      if (!st.solids.empty())
        st.compound->calculateLocalInertia(m, inertia);
      else
        inertia = btVector3(1, 1, 1) * (0.1f * m);
      b.setMassProps(m, inertia);
      if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
      b.activate(true);
    }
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
    const float v = std::sqrt(2.0f * std::max(0.0f, rb->sleepThreshold));
    b.setSleepingThresholds(v, v);
  }
  st.detection = int(rb->collisionDetectionMode);
  if (rb->collisionDetectionMode != CollisionDetectionMode::Discrete) {
    btVector3 mn, mx;
    st.compound->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 e = (mx - mn) * 0.5f;
    const float r = std::max(0.01f, float(std::min({e.x(), e.y(), e.z()})));
    b.setCcdMotionThreshold(r * 0.5f);
    b.setCcdSweptSphereRadius(r * 0.8f);
  } else {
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
  j->DestroyConstraint();
  m_joints.erase(std::remove(m_joints.begin(), m_joints.end(), j), m_joints.end());
  j->SetWorld(nullptr);
}

void PhysicsWorld::DropJointsOf(Rigidbody* rb) {
  for (Joint* j : m_joints)
    if (j->Involves(rb)) {
      j->DestroyConstraint();
      j->MarkDirty();
    }
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::SyncPending() {
  if (m_rehome) Rehome();
  if (!m_fresh.empty()) {
    std::vector<Ref<Collider>> fresh;
    fresh.swap(m_fresh);
    for (auto& r : fresh)
      if (Collider* c = r.get(); c && c->state() && c->state()->registered && c->state()->world == this)
        CheckCollider(c);
  }
  if (m_anyDirty) {
    m_anyDirty = false;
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
  if (st->mass != rb->mass || st->kinematic != rb->isKinematic || st->constraints != int(rb->constraints))
    ApplyBodySettings(rb);
}

// Rebuilds a collider whose shape fields, trigger flag or layer changed.
bool PhysicsWorld::CheckCollider(Collider* c) {
  ColliderState& st = *c->state();
  if (st.trigger == c->isTrigger && st.layer == LayerOf(c) && st.key == c->ShapeKey()) return false;
  Rigidbody* owner = st.owner;
  EndPairsOf(c);
  ReaddCollider(c);
  if (owner) MarkBodyDirty(owner);
  if (st.owner && st.owner != owner) MarkBodyDirty(st.owner);
  return true;
}

void PhysicsWorld::CheckChanges() {
  if (m_matrixVersion != Physics::matrixVersion()) ApplyLayerMatrix();
  for (size_t i = 0; i < m_colliders.size(); ++i) {
    Collider* c = m_colliders[i];
    ColliderState& st = *c->state();
    if (CheckCollider(c)) continue;
    if (st.object && !st.owner && c->transform->changeStamp() != st.stamp) {
      PlaceColliderObject(c);
      m_bt->world.updateSingleAabb(st.object.get());
    }
  }
  for (Rigidbody* rb : m_bodies) {
    BodyState& st = *rb->state();
    if (st.mass != rb->mass || st.kinematic != rb->isKinematic || st.constraints != int(rb->constraints) ||
        st.layer != LayerOf(rb) || st.detection != int(rb->collisionDetectionMode) || st.sleep != rb->sleepThreshold) {
      if (st.kinematic != rb->isKinematic || st.layer != LayerOf(rb))
        for (Collider* c : st.solids) EndPairsOf(c);
      ApplyBodySettings(rb);
    }
  }
  SyncPending();
}

// Matrix changed: re-add every object so Bullet drops cached pairs that the
// new matrix forbids and finds the ones it now allows.
void PhysicsWorld::ApplyLayerMatrix() {
  m_matrixVersion = Physics::matrixVersion();
  for (Rigidbody* rb : m_bodies)
    if (rb->state()->rb->isInWorld()) ReaddBody(rb);
  for (Collider* c : m_colliders) {
    ColliderState& st = *c->state();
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
  for (auto& c : go->components()) OnComponentDestroyed(c.get());
}

void PhysicsWorld::OnComponentDestroyed(Component* c) {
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
