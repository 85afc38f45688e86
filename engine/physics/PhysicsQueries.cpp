// Queries with our own Bullet callbacks: they test only our layer mask and
// trigger policy (Bullet's default callbacks also apply the query's collision
// group and would hide objects that collide with nothing), per collider, so a
// body's children on other layers are told apart.
#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

namespace {

// Keeps the ray's end finite when a caller passes an infinite distance; nothing farther away is
// found.
constexpr float kMaxQueryDistance = 100000.0f;

struct QueryFilter {
  int mask = ~0;
  bool triggers = true;
  const Rigidbody* exclude = nullptr;

  // Cheap test on the whole object. A body's compound has no single collider, and its children may
  // be on different layers, so it passes here and each hit goes through Accept later.
  bool ObjectMayHit(const btCollisionObject* o) const {
    const PhysicsProxy* p = ProxyOf(o);
    if (!p) return false;
    if (exclude && p->body == exclude) return false;
    return !p->collider || Accept(p->collider);
  }
  bool Accept(const Collider* c) const {
    if (!c || !c->state() || !c->gameObject) return false;
    const int layer = std::clamp(c->gameObject->layer, 0, 31);
    // With mask 8, layer 3 passes, since 8 >> 3 is 1; with mask 7 it gives 0 and fails. The clamp
    // above keeps the shift within 32 bits.
    if (!((unsigned(mask) >> unsigned(layer)) & 1u)) return false;
    if (c->state()->trigger && !triggers) return false;
    // Catches colliders whose owner is the excluded body, even when they are reached through an
    // object of their own.
    if (exclude && c->state()->owner == exclude) return false;
    return true;
  }
};

// The fraction runs from 0 at the query's start to 1 at its end; FillHit turns it into a distance.
struct Hit {
  Collider* collider = nullptr;
  float fraction = 1.0f;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

btVector3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
  return inWorld ? n : o->getWorldTransform().getBasis() * n;
}

// Ray against an oriented box, exact at any size (Bullet's convex ray cast
// loses the face of boxes kilometres wide). A ray starting inside misses.
bool RayBox(const btTransform& t, const btVector3& half, const btVector3& from, const btVector3& to, float& fraction,
            btVector3& normal) {
  // In the box's own frame each axis is a pair of planes. tmin keeps the latest entry, tmax the
  // earliest exit, and the ray misses once they cross. With half size 1 and a ray from x = -5 to x
  // = 5, d is 10, t1 is 0.4 and t2 is 0.6, so the hit is at 0.4 with normal -x.
  const btTransform inv = t.inverse();
  const btVector3 a = inv * from;
  const btVector3 d = inv * to - a;
  float tmin = 0.0f, tmax = 1.0f, sign = 0.0f;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to these planes: dividing would blow up, and the ray can only hit if it already
    // runs between them.
    if (std::fabs(d[i]) < 1e-12f) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i], s = -1.0f;
    // Travelling toward negative, the ray enters through the positive face, so the times swap and
    // the normal turns positive.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  // No entry lies ahead of the start, as for a ray that begins inside.
  if (axis < 0) return false;
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  fraction = tmin;
  normal = t.getBasis() * n;
  return true;
}

// Keeps the closest hit, or with `all` set the nearest hit on each collider. The filter, from and
// to must be set before rayTest, because needsCollision already uses them.
struct RayCallback : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 from, to;
  bool all = false;
  Hit best;
  std::vector<Hit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter.ObjectMayHit(o)) return false;
    const PhysicsProxy* p = ProxyOf(o);
    const btCollisionShape* shape = o->getCollisionShape();
    // Only objects with their own collider take this path; boxes inside a body's compound go
    // through Bullet's test. Bullet declares this method const, hence the cast to record the hit.
    if (p->collider && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      float f;
      btVector3 n;
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      if (RayBox(o->getWorldTransform(), half, from, to, f, n))
        const_cast<RayCallback*>(this)->Offer(Hit{p->collider, f, n, from.lerp(to, f)}, o);
      return false;  // done here
    }
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a body's compound this index picks the child. For an object with its own collider
    // ResolveCollider ignores it.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ResolveCollider(r.m_collisionObject, child);
    // The returned fraction is where Bullet clips the ray. Returning it unchanged keeps a rejected
    // collider from hiding what lies behind it.
    if (!filter.Accept(c)) return m_closestHitFraction;
    return Offer(
        Hit{c, float(r.m_hitFraction), WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace),
            from.lerp(to, r.m_hitFraction)},
        r.m_collisionObject);
  }
  btScalar Offer(const Hit& h, const btCollisionObject* o) {
    if (all) {
      // One collider can report several hits; 0.6 followed by 0.3 leaves a single entry at 0.3.
      auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& x) { return x.collider == h.collider; });
      if (it == hits.end())
        hits.push_back(h);
      else if (h.fraction < it->fraction)
        *it = h;
      return m_closestHitFraction;  // keep going: every collider along the ray
    }
    // On a tie the first hit found stays. Lowering the fraction below lets Bullet skip whatever is
    // farther away.
    if (h.fraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = h.fraction;
    m_collisionObject = o;
    best = h;
    return h.fraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  Hit best;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ResolveCollider(r.m_hitCollisionObject, child);
    // Shapes the sphere starts inside are not hits.
    if (!filter.Accept(c) || r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    // Bullet may report hits in any order, so only a nearer one replaces the best.
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    // Bullet gives this hit point in world space despite its name, so only the normal may need
    // turning.
    best = Hit{c, float(r.m_hitFraction), WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace),
               r.m_hitPointLocal};
    return r.m_hitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe = nullptr;
  std::vector<Collider*>* out = nullptr;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // A positive distance means a gap, not an overlap.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe may arrive as either of the two wrappers.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
    Collider* c = ColliderOfWrap(other);
    // Index -1 matches no compound child, so this fallback can only find an object's own collider.
    if (!c) c = ResolveCollider(other->getCollisionObject(), -1);
    // A collider touching at several points is listed once, also when the caller's list already
    // held it.
    if (filter.Accept(c) && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    return 0;
  }
};

// Needs a hit with a collider. A fraction of 0.25 on a query 40 long gives distance 10; a zero
// normal is passed on as it is, since normalizing would divide by zero.
void FillHit(const Hit& h, float length, RaycastHit& out) {
  out.collider = h.collider;
  out.distance = h.fraction * length;
  out.point = ToGlm(h.point);
  const btVector3 n = h.normal.length2() > 0 ? h.normal.normalized() : h.normal;
  out.normal = ToGlm(n);
  out.rigidbody = h.collider->attachedRigidbody();
  out.transform = out.rigidbody ? out.rigidbody->transform : h.collider->transform;
}

bool Direction(const glm::vec3& dir, glm::vec3& unit) {
  const float len = glm::length(dir);
  // Written as a negated test so that a NaN length is refused along with a near-zero one.
  if (!(len > 1e-8f)) return false;
  unit = dir / len;
  return true;
}

}  // namespace

bool PhysicsWorld::RaycastClosest(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int layerMask,
                                  bool hitTriggers, RaycastHit& hit, const Rigidbody* exclude) {
  // RaycastNow leaves this call out, so going there directly queries the world as it stands.
  SyncPending();
  return RaycastNow(origin, dir, maxDistance, layerMask, hitTriggers, hit, exclude);
}

bool PhysicsWorld::RaycastNow(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int layerMask,
                              bool hitTriggers, RaycastHit& hit, const Rigidbody* exclude) {
  glm::vec3 unit;
  // On bad input or a miss the caller's hit is left untouched.
  if (!Direction(dir, unit) || !(maxDistance > 0.0f)) return false;
  const float length = std::min(maxDistance, kMaxQueryDistance);
  RayCallback cb;
  cb.filter = QueryFilter{layerMask, hitTriggers, exclude};
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + unit * length);
  m_bt->world.rayTest(cb.from, cb.to, cb);
  if (!cb.best.collider) return false;
  FillHit(cb.best, length, hit);
  return true;
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int layerMask,
                              bool hitTriggers, std::vector<RaycastHit>& out) {
  glm::vec3 unit;
  if (!Direction(dir, unit) || !(maxDistance > 0.0f)) return;
  SyncPending();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  RayCallback cb;
  cb.all = true;
  cb.filter = QueryFilter{layerMask, hitTriggers, nullptr};
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + unit * length);
  m_bt->world.rayTest(cb.from, cb.to, cb);
  // Hits are appended in the order Bullet found them, not sorted by distance, and earlier entries
  // in out stay.
  for (const Hit& h : cb.hits) {
    RaycastHit r;
    FillHit(h, length, r);
    out.push_back(r);
  }
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& dir, float maxDistance,
                              int layerMask, bool hitTriggers, RaycastHit& hit) {
  glm::vec3 unit;
  if (!Direction(dir, unit) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
  SyncPending();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  btSphereShape sphere(radius);
  SweepCallback cb;
  cb.filter = QueryFilter{layerMask, hitTriggers, nullptr};
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
  m_bt->world.convexSweepTest(&sphere, from, to, cb, 0.0f);
  if (!cb.best.collider) return false;
  // The distance is how far the sphere's centre travelled: a radius of 1 moving straight at a wall
  // 10 away reports about 9.
  FillHit(cb.best, length, hit);
  return true;
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, int layerMask, bool hitTriggers,
                                 std::vector<Collider*>& out) {
  if (!(radius >= 0.0f)) return;
  SyncPending();
  // A radius of zero is allowed and asks about a point; the small minimum still gives the probe
  // some size.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe is never added to the world and lives only for this call.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb;
  cb.filter = QueryFilter{layerMask, hitTriggers, nullptr};
  cb.probe = &probe;
  cb.out = &out;
  m_bt->world.contactTest(&probe, cb);
}

}  // namespace ke
