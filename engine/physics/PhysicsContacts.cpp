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

Collider* ResolveCollider(const btCollisionObject* obj, int childIndex) {
  const PhysicsProxy* p = ProxyOf(obj);
  if (!p) return nullptr;
  if (p->collider) return p->collider;
  if (!p->body || !p->body->state() || !p->body->state()->compound) return nullptr;
  const btCompoundShape& compound = *p->body->state()->compound;
  if (childIndex < 0 || childIndex >= compound.getNumChildShapes()) return nullptr;
  return static_cast<Collider*>(compound.getChildShape(childIndex)->getUserPointer());
}

void PhysicsWorld::GatherContacts() {
  m_points.clear();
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
      PointRec r;
      const glm::vec3 nB = ToGlm(pt.m_normalWorldOnB);  // from body1 toward body0
      const bool swap = c1->GetInstanceID() < c0->GetInstanceID();
      r.a = swap ? c1 : c0;
      r.b = swap ? c0 : c1;
      r.idA = r.a->GetInstanceID();
      r.idB = r.b->GetInstanceID();
      r.trigger = c0->state()->trigger || c1->state()->trigger;
      r.normal = swap ? -nB : nB;
      r.point = 0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB()));
      r.separation = float(pt.getDistance());
      r.impulse = float(pt.getAppliedImpulse());
      m_points.push_back(r);
    }
  }
  std::stable_sort(m_points.begin(), m_points.end(),
                   [](const PointRec& x, const PointRec& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; });
  m_nextPairs.clear();
  for (uint32_t i = 0; i < m_points.size();) {
    uint32_t k = i;
    while (k < m_points.size() && m_points[k].idA == m_points[i].idA && m_points[k].idB == m_points[i].idB) ++k;
    Pair p;
    p.idA = m_points[i].idA;
    p.idB = m_points[i].idB;
    p.a = Ref<Collider>(m_points[i].a);
    p.b = Ref<Collider>(m_points[i].b);
    p.trigger = m_points[i].trigger;
    p.first = i;
    p.count = k - i;
    m_nextPairs.push_back(p);
    i = k;
  }
  // Merge against the last step's pairs.
  m_events.clear();
  size_t i = 0, j = 0;
  while (i < m_pairs.size() || j < m_nextPairs.size()) {
    if (j >= m_nextPairs.size() || (i < m_pairs.size() && m_pairs[i] < m_nextPairs[j])) {
      m_events.push_back({Phase::Exit, m_pairs[i++]});
      m_events.back().pair.count = 0;
    } else if (i >= m_pairs.size() || m_nextPairs[j] < m_pairs[i]) {
      m_events.push_back({Phase::Enter, m_nextPairs[j++]});
    } else {
      m_events.push_back({Phase::Stay, m_nextPairs[j++]});
      ++i;
    }
  }
  m_pairs.swap(m_nextPairs);
}

void PhysicsWorld::DispatchEvents() {
  ++m_dispatching;
  for (size_t i = 0; i < m_events.size(); ++i) Deliver(m_events[i]);
  m_events.clear();
  --m_dispatching;
  FlushPendingExits();
}

void PhysicsWorld::EndPairsOf(const Collider* c) {
  size_t w = 0;
  for (size_t i = 0; i < m_pairs.size(); ++i) {
    Pair& p = m_pairs[i];
    if (p.a.get() == c || p.b.get() == c) {
      Event e{Phase::Exit, p};
      e.pair.count = 0;
      m_pendingExits.push_back(e);
    } else {
      m_pairs[w++] = p;
    }
  }
  m_pairs.resize(w);
}

void PhysicsWorld::FlushPendingExits() {
  if (m_dispatching > 0) return;
  ++m_dispatching;
  while (!m_pendingExits.empty()) {
    std::vector<Event> batch;
    batch.swap(m_pendingExits);
    for (const Event& e : batch) Deliver(e);
  }
  --m_dispatching;
}

void PhysicsWorld::Deliver(const Event& e) {
  Collider* a = e.pair.a.get();
  Collider* b = e.pair.b.get();
  if (!a || !b) return;
  if (e.phase != Phase::Exit) {
    // Removed by an earlier callback of this pass: its exit is on the way.
    if (!a->state() || !a->state()->registered || !b->state() || !b->state()->registered) return;
  }
  if (!SendSide(e.phase, e.pair, true)) return;
  SendSide(e.phase, e.pair, false);
}

namespace {
glm::vec3 PreVelocityOf(const Collider* c) {
  Rigidbody* rb = c->state() ? c->state()->owner : nullptr;
  return rb && rb->state() ? rb->state()->preVelocity : glm::vec3(0.0f);
}
}  // namespace

bool PhysicsWorld::SendSide(Phase phase, const Pair& pair, bool sideA) {
  Collider* self = sideA ? pair.a.get() : pair.b.get();
  Collider* other = sideA ? pair.b.get() : pair.a.get();
  m_receivers.clear();
  Rigidbody* selfBody = self->attachedRigidbody();
  GameObject* objs[2] = {self->gameObject, selfBody ? selfBody->gameObject : nullptr};
  if (objs[1] == objs[0]) objs[1] = nullptr;
  const uint32_t need = pair.trigger ? kHookTriggerEvents : kHookCollisionEvents;
  for (GameObject* go : objs) {
    if (!go || !go->activeInHierarchy() || go->IsDestroyPending()) continue;
    for (auto& c : go->components())
      if (c->hookMask() & need) m_receivers.push_back(Ref<Component>(c.get()));
  }
  if (m_receivers.empty()) return true;

  if (pair.trigger) {
    for (auto& r : m_receivers) {
      Component* c = r.get();
      if (!c) continue;
      if (phase == Phase::Enter)
        c->OnTriggerEnter(other);
      else if (phase == Phase::Stay)
        c->OnTriggerStay(other);
      else
        c->OnTriggerExit(other);
      if (!pair.a || !pair.b) return false;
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
  const float sign = sideA ? 1.0f : -1.0f;
  for (uint32_t i = pair.first; i < pair.first + pair.count; ++i) {
    const PointRec& p = m_points[i];
    ContactPoint cp;
    cp.point = p.point;
    cp.normal = sign * p.normal;
    cp.thisCollider = self;
    cp.otherCollider = other;
    cp.separation = p.separation;
    col.contacts.push_back(cp);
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
    if (!pair.a || !pair.b) return false;
  }
  return true;
}

}  // namespace ke
