// The world's Bullet set-up and teardown, and colliders joining and leaving.
// A body is one btRigidBody whose compound holds the solid colliders of its
// object and children, shifted so the body's origin is the centre of mass
// (PhysicsBodies.cpp). Triggers and static colliders are objects of their own.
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

int LayerOf(const Component* c) { return c->gameObject ? std::clamp(c->gameObject->layer, 0, 31) : 0; }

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

// Pairs that reach the narrow phase with both sides static or kinematic are
// trigger pairs (PairFilter drops the solid ones). Nothing moves such objects
// but a new pose or shape, which bumps Bullet's update revision, so while
// neither revision changed the manifold from the last test still holds and
// the test is skipped: parked vehicles' trigger boxes resting in the ground
// cost nothing per step. The revisions are kept in the pair's spare field
// (the pair is rebuilt whenever either object leaves the broadphase).
uintptr_t SteadyKey(const btCollisionObject* a, const btCollisionObject* b) {
  const uint64_t ra = uint32_t(a->getUpdateRevisionInternal()) & 0x7fffffffu;
  const uint64_t rb = uint32_t(b->getUpdateRevisionInternal()) & 0x7fffffffu;
  return uintptr_t((uint64_t(1) << 63) | (ra << 31) | rb);
}

void SteadyNearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject()) {
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    return;
  }
  const uintptr_t key = SteadyKey(o0, o1);
  if (pair.m_algorithm && reinterpret_cast<uintptr_t>(pair.m_internalInfo1) == key) return;
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
  pair.m_internalInfo1 = reinterpret_cast<void*>(key);
}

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

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : m_scene(scene), m_bt(std::make_unique<BulletContext>()) {
  m_bt->world.setGravity(btVector3(0, 0, 0));  // gravity is integrated by us, per body
  m_bt->world.getPairCache()->setOverlapFilterCallback(&g_filter);
  m_bt->dispatcher.setNearCallback(&SteadyNearCallback);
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
    if (!c) continue;
    ColliderState* st = c->state();
    if (st->object) m_bt->world.removeCollisionObject(st->object.get());
    st->object.reset();
    st->owner = nullptr;
    st->registered = false;
    st->world = nullptr;
    st->slot = -1;
  }
  for (Rigidbody* rb : m_bodies) {
    if (!rb) continue;
    BodyState* st = rb->state();
    if (st->rb) m_bt->world.removeRigidBody(st->rb.get());
    st->rb.reset();
    st->compound.reset();
    st->solids.clear();
    st->triggers.clear();
    st->registered = false;
    st->slot = -1;
    rb->SetWorld(nullptr);
  }
  for (WheelCollider* w : m_wheels) w->SetWorld(nullptr);
  for (Joint* j : m_joints) j->SetWorld(nullptr);
  // What moved to another scene (DontDestroyOnLoad) carries on in that one's world.
  auto moved = [this](const Component* c) {
    return c && c->gameObject && c->gameObject->scene() && c->gameObject->scene() != &m_scene && c->isActiveAndEnabled();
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
  st.slot = int(m_colliders.size());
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
  m_colliders[size_t(st->slot)] = nullptr;
  st->slot = -1;
  ++m_deadColliders;
  if (quiet) {
    if (st->touching > 0) {
      size_t w = 0;
      for (const Pair& p : m_pairs) {
        if (p.a == c || p.b == c) {
          --p.a->state()->touching;
          --p.b->state()->touching;
        } else {
          m_pairs[w++] = p;
        }
      }
      m_pairs.resize(w);
    }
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

void PhysicsWorld::RehomeBelow(const Transform* t) {
  for (auto& comp : t->gameObject->components()) {
    // A wheel rides on the nearest body above it: only those below can change.
    if (auto* w = dynamic_cast<WheelCollider*>(comp.get())) {
      if (w->world() == this) w->FindBody();
      continue;
    }
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || !c->state() || !c->state()->registered || c->state()->world != this) continue;
    Rigidbody* owner = FindOwner(c);
    if (owner != c->state()->owner) {
      Detach(c);
      Attach(c, owner);
    }
  }
  for (const Transform* ch : t->children()) RehomeBelow(ch);
}

void PhysicsWorld::Rehome() {
  m_rehome = false;
  for (Collider* c : m_colliders) {
    if (!c) continue;
    Rigidbody* owner = FindOwner(c);
    if (owner != c->state()->owner) {
      Detach(c);
      Attach(c, owner);
    }
  }
}

void PhysicsWorld::TidyColliders() {
  if (m_deadColliders == 0) return;
  size_t w = 0;
  for (Collider* c : m_colliders)
    if (c) {
      c->state()->slot = int(w);
      m_colliders[w++] = c;
    }
  m_colliders.resize(w);
  m_deadColliders = 0;
}

void PhysicsWorld::TidyBodies() {
  if (m_deadBodies == 0 && !m_bodiesUnsorted) return;
  if (m_deadBodies > 0) {
    m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), nullptr), m_bodies.end());
    m_deadBodies = 0;
  }
  if (m_bodiesUnsorted) {
    // Stable: among equal depths the order of joining is kept.
    std::stable_sort(m_bodies.begin(), m_bodies.end(),
                     [](const Rigidbody* x, const Rigidbody* y) { return x->state()->depth < y->state()->depth; });
    m_bodiesUnsorted = false;
  }
  for (size_t i = 0; i < m_bodies.size(); ++i) m_bodies[i]->state()->slot = int(i);
}

}  // namespace ke
