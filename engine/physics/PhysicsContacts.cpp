// Contacts: after each step the touching points of Bullet's manifolds are
// binned per collider pair, sorted by the pair's instance ids (a stable,
// run-to-run order) and merged against the last step's pairs. A collider
// leaving the world (disabled, destroyed, switched) ends its pairs with exit
// callbacks, so counting zones stay right. Callbacks may destroy or disable
// anything: handles are re-checked after every call, and exits raised while
// dispatching wait until the pass ends.
#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

// Static and trigger objects name their collider in the proxy, so childIndex is ignored for them
// and may be -1 or a triangle number. A body's compound leaves that field null, and the child
// shape's user pointer gives the collider; an index outside the children, such as -1, gives null.
Collider* ResolveCollider(const btCollisionObject* obj, int childIndex) {
  const PhysicsProxy* p = ProxyOf(obj);
  if (!p) return nullptr;
  if (p->collider) return p->collider;
  if (!p->body || !p->body->state() || !p->body->state()->compound) return nullptr;
  const btCompoundShape& compound = *p->body->state()->compound;
  if (childIndex < 0 || childIndex >= compound.getNumChildShapes()) return nullptr;
  return static_cast<Collider*>(compound.getChildShape(childIndex)->getUserPointer());
}

// Rebuilds points, pairs and events from Bullet's manifolds. Points stay where they were pushed,
// and only the keys are sorted. If points 0 and 1 belong to pair 3-7, point 2 to pair 2-9 and
// point 3 to pair 3-7, the sorted keys put point 2 first in m_order, and pair 3-7 gets first = 1
// and count = 3.
void PhysicsWorld::GatherContacts() {
  m_points.clear();
  m_keys.clear();
  btDispatcher& d = m_bt->dispatcher;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouchDistance) continue;
      Collider* c0 = ResolveCollider(o0, pt.m_index0);
      Collider* c1 = ResolveCollider(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const uint64_t id0 = c0->GetInstanceID(), id1 = c1->GetInstanceID();
      // The lower id becomes side a whichever way Bullet stored the bodies, so a pair keeps one
      // key from step to step. The normal flips along with the swap and so points from b toward a
      // in every record.
      const bool swap = id1 < id0;
      const glm::vec3 nB = ToGlm(pt.m_normalWorldOnB);  // from body1 toward body0
      PointRec r;
      r.a = swap ? c1 : c0;
      r.b = swap ? c0 : c1;
      r.normal = swap ? -nB : nB;
      r.point = 0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB()));
      r.separation = float(pt.getDistance());
      r.impulse = float(pt.getAppliedImpulse());
      const uint64_t idA = swap ? id1 : id0, idB = swap ? id0 : id1;
      // Neighbouring points of one pair extend a single key, so the sort handles runs instead of
      // points.
      if (!m_keys.empty() && m_keys.back().idA == idA && m_keys.back().idB == idB &&
          m_keys.back().first + m_keys.back().count == m_points.size())
        ++m_keys.back().count;
      else
        m_keys.push_back({idA, idB, uint32_t(m_points.size()), 1});
      m_points.push_back(r);
    }
  }
  std::sort(m_keys.begin(), m_keys.end());
  m_order.clear();
  m_nextPairs.clear();
  for (size_t i = 0; i < m_keys.size();) {
    Pair p;
    p.idA = m_keys[i].idA;
    p.idB = m_keys[i].idB;
    p.first = uint32_t(m_order.size());
    // Several manifolds can lead to the same two colliders; their runs are joined here into one
    // range of m_order. Each key holds at least one point, so the range is never empty and its
    // first point can be read below.
    for (; i < m_keys.size() && m_keys[i].idA == p.idA && m_keys[i].idB == p.idB; ++i)
      for (uint32_t k = 0; k < m_keys[i].count; ++k) m_order.push_back(m_keys[i].first + k);
    p.count = uint32_t(m_order.size()) - p.first;
    const PointRec& first = m_points[m_order[p.first]];
    p.a = first.a;
    p.b = first.b;
    p.trigger = first.a->state()->trigger || first.b->state()->trigger;
    m_nextPairs.push_back(p);
  }
  // Merge against the last step's pairs.
  m_events.clear();
  size_t i = 0, j = 0;
  // Both lists must be in the same sorted order for this walk. Old pairs 1-2, 3-4 against new
  // pairs 3-4, 5-6 give exit for 1-2, stay for 3-4 and enter for 5-6.
  while (i < m_pairs.size() || j < m_nextPairs.size()) {
    Event e;
    if (j >= m_nextPairs.size() || (i < m_pairs.size() && m_pairs[i] < m_nextPairs[j])) {
      e.phase = Phase::Exit;
      e.pair = m_pairs[i++];
      // The old range indexes last step's m_order, which has just been rebuilt, so an exit must
      // carry no contacts.
      e.pair.count = 0;
    } else if (i >= m_pairs.size() || m_nextPairs[j] < m_pairs[i]) {
      e.phase = Phase::Enter;
      e.pair = m_nextPairs[j++];
    } else {
      e.phase = Phase::Stay;
      // The new record is taken, since its range matches the current m_points.
      e.pair = m_nextPairs[j++];
      ++i;
    }
    m_events.push_back(std::move(e));
  }
  // A pair that stays nets to zero. The counts are settled before any callback runs, because
  // EndPairsOf trusts a zero count to mean that no pair has to be searched for.
  CountTouching(m_pairs, -1);
  CountTouching(m_nextPairs, 1);
  m_pairs.swap(m_nextPairs);
}

// Colliders in the touching pairs are registered, so their records are there.
void PhysicsWorld::CountTouching(const std::vector<Pair>& pairs, int delta) {
  for (const Pair& p : pairs) {
    p.a->state()->touching += delta;
    p.b->state()->touching += delta;
  }
}

// Events from GatherContacts hold plain pointers and rely on MarkEventsDead; guarded ones also
// need both references to be live.
bool PhysicsWorld::Event::Alive() const { return !dead && (!guarded || (ra && rb)); }

void PhysicsWorld::DispatchEvents() {
  ++m_dispatching;
  for (size_t i = 0; i < m_events.size(); ++i) Deliver(m_events[i]);
  m_events.clear();
  // Must drop before the flush, which returns at once while a dispatch is running.
  --m_dispatching;
  FlushPendingExits();
}

// Events are flagged, not erased: a callback can lead here while DispatchEvents walks the list and
// Deliver holds a reference into it.
void PhysicsWorld::MarkEventsDead(const Collider* c) {
  for (Event& e : m_events)
    if (e.pair.a == c || e.pair.b == c) e.dead = true;
}

void PhysicsWorld::EndPairsOf(const Collider* c) {
  // Comes before the early return, since a queued exit can still point at c when c no longer
  // touches anything.
  MarkEventsDead(c);
  if (!c->state() || c->state()->touching == 0) return;  // most leave touching nothing: no scan
  size_t w = 0;
  for (size_t i = 0; i < m_pairs.size(); ++i) {
    Pair& p = m_pairs[i];
    if (p.a == c || p.b == c) {
      --p.a->state()->touching;
      --p.b->state()->touching;
      Event e;
      e.phase = Phase::Exit;
      e.pair = p;
      e.pair.count = 0;
      // A waiting exit can outlive either collider, so it holds references that are checked before
      // use.
      e.guarded = true;
      e.ra = Ref<Collider>(p.a);
      e.rb = Ref<Collider>(p.b);
      m_pendingExits.push_back(std::move(e));
    } else {
      // Compacting in place keeps the sorted order that the next merge depends on.
      m_pairs[w++] = p;
    }
  }
  m_pairs.resize(w);
}

// Exit callbacks may end more pairs. Those land in m_pendingExits while m_exitBatch is being
// walked, and the loop picks them up in its next round. Raising m_dispatching makes a nested call
// return at once.
void PhysicsWorld::FlushPendingExits() {
  if (m_dispatching > 0) return;
  ++m_dispatching;
  // The two lists trade storage, so exits in play allocate nothing once warmed up.
  while (!m_pendingExits.empty()) {
    m_exitBatch.swap(m_pendingExits);
    for (const Event& e : m_exitBatch) Deliver(e);
    m_exitBatch.clear();
  }
  --m_dispatching;
}

// Side a is told first. If its callbacks kill the event, side b is skipped, because the pair's
// pointers may no longer be valid.
void PhysicsWorld::Deliver(const Event& e) {
  if (!e.Alive()) return;
  if (!SendSide(e, true)) return;
  SendSide(e, false);
}

namespace {
// Reads the velocity saved in PreStep, before forces and the solver changed it; a collider without
// a body counts as still.
glm::vec3 PreVelocityOf(const Collider* c) {
  Rigidbody* rb = c->state() ? c->state()->owner : nullptr;
  return rb && rb->state() ? rb->state()->preVelocity : glm::vec3(0.0f);
}
}  // namespace

// Returns false only when the event died during a callback. Receivers are collected before the
// first call, as a callback may change the component lists.
bool PhysicsWorld::SendSide(const Event& e, bool sideA) {
  const Pair& pair = e.pair;
  const Phase phase = e.phase;
  Collider* self = sideA ? pair.a : pair.b;
  Collider* other = sideA ? pair.b : pair.a;
  m_receivers.clear();
  Rigidbody* selfBody = self->attachedRigidbody();
  GameObject* objs[2] = {self->gameObject, selfBody ? selfBody->gameObject : nullptr};
  // A collider on the body's own object would otherwise be told twice.
  if (objs[1] == objs[0]) objs[1] = nullptr;
  const uint32_t need = pair.trigger ? kHookTriggerEvents : kHookCollisionEvents;
  for (GameObject* go : objs) {
    if (!go) continue;
    bool any = false;
    for (auto& c : go->components()) any = any || (c->hookMask() & need);
    if (!any || !go->activeInHierarchy() || go->IsDestroyPending()) continue;
    for (auto& c : go->components())
      if (c->hookMask() & need) m_receivers.push_back(Ref<Component>(c.get()));
  }
  // True, as nobody listening here must not keep the other side from its turn.
  if (m_receivers.empty()) return true;

  if (pair.trigger) {
    for (auto& r : m_receivers) {
      Component* c = r.get();
      // An earlier receiver may have destroyed this one.
      if (!c) continue;
      if (phase == Phase::Enter)
        c->OnTriggerEnter(other);
      else if (phase == Phase::Stay)
        c->OnTriggerStay(other);
      else
        c->OnTriggerExit(other);
      if (!e.Alive()) return false;
    }
    return true;
  }

  Collision& col = m_scratch;
  Rigidbody* otherBody = other->attachedRigidbody();
  col.collider = other;
  col.rigidbody = otherBody;
  col.gameObject = otherBody ? otherBody->gameObject : other->gameObject;
  col.transform = col.gameObject->transform;
  col.thisCollider = self;
  col.contacts.clear();
  col.impulse = glm::vec3(0.0f);
  // Stored normals point from b toward a, so side b needs them negated to have them point at
  // itself.
  const float sign = sideA ? 1.0f : -1.0f;
  for (uint32_t i = pair.first; i < pair.first + pair.count; ++i) {
    const PointRec& p = m_points[m_order[i]];
    ContactPoint cp;
    cp.point = p.point;
    cp.normal = sign * p.normal;
    cp.thisCollider = self;
    cp.otherCollider = other;
    cp.separation = p.separation;
    col.contacts.push_back(cp);
    // Two points with impulses 2 and 3 along a stored normal of (0, 1, 0) add up to (0, 5, 0) for
    // side a and (0, -5, 0) for side b. Exits have no points and report zero.
    col.impulse += p.impulse * cp.normal;
  }
  col.relativeVelocity = PreVelocityOf(other) - PreVelocityOf(self);
  for (auto& r : m_receivers) {
    Component* c = r.get();
    if (!c) continue;
    if (phase == Phase::Enter)
      c->OnCollisionEnter(col);
    else if (phase == Phase::Stay)
      c->OnCollisionStay(col);
    else
      c->OnCollisionExit(col);
    if (!e.Alive()) return false;
  }
  return true;
}

}  // namespace ke
