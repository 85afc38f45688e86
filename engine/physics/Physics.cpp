/*
 * Holds the global physics settings and answers queries across worlds. Each query runs through
 * ForEachWorld, which visits up to two worlds, and the results are merged: the nearest hit for
 * casts, one joint list for the others. The layer matrix is a symmetric bit table with a version
 * number, which a world compares with its own copy to learn that it must re-add its objects.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"

namespace ke {

namespace {
// The worlds a query looks at: the active scene's, then the persistent one's.
template <class F>
void ForEachWorld(F&& f) {
  Engine& e = Engine::Get();
  // Either scene may be null or have no physics world; it is then skipped.
  for (Scene* s : {e.activeScene(), e.persistentScene()})
    if (s)
      if (PhysicsWorld* w = s->GetSystem<PhysicsWorld>()) f(*w);
}
bool ValidLayer(int l) { return l >= 0 && l < 32; }
}  // namespace

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Checked first because the layers are used both as array index and shift count.
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  const uint32_t before = s_ignore[a];
  if (ignore) {
    // Both rows are written to keep the table symmetric: ignoring 3 and 5 sets bit 5 of row 3 and
    // bit 3 of row 5.
    s_ignore[a] |= 1u << b;
    s_ignore[b] |= 1u << a;
  } else {
    s_ignore[a] &= ~(1u << b);
    s_ignore[b] &= ~(1u << a);
  }
  // Row a alone shows whether the pair changed, since the rows mirror each other. Calls that
  // change nothing leave the version as it is, sparing the worlds a full re-add.
  if (s_ignore[a] != before) ++s_matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (s_ignore[a] >> b) & 1u;
}

// With only bit 5 set in the row, the mask is 0xFFFFFFDF. A layer out of range collides with
// nothing.
uint32_t Physics::LayerMask(int layer) { return ValidLayer(layer) ? ~s_ignore[layer] : 0u; }

void Physics::ResetSettings() {
  gravity = glm::vec3(0.0f, -9.81f, 0.0f);
  queriesHitTriggers = true;
  for (auto& row : s_ignore) row = 0;
  ++s_matrixVersion;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction qti) {
  bool found = false;
  ForEachWorld([&](PhysicsWorld& w) {
    RaycastHit h;
    // The strict comparison lets the active scene win a tie. hit is left untouched when nothing is
    // found.
    if (w.RaycastClosest(origin, direction, maxDistance, layerMask, HitsTriggers(qti), h) &&
        (!found || h.distance < hit.distance)) {
      hit = h;
      found = true;
    }
  });
  return found;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction qti) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, qti);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction qti) {
  std::vector<RaycastHit> out;
  ForEachWorld(
      [&](PhysicsWorld& w) { w.RaycastAll(origin, direction, maxDistance, layerMask, HitsTriggers(qti), out); });
  // Each world appends its own hits, so the joined list needs sorting; a stable sort keeps the
  // active scene's first at equal distance.
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction qti) {
  const float len = glm::length(end - start);
  // Written as a negation so that a NaN length is rejected along with zero.
  if (!(len > 0.0f)) return false;
  return Raycast(start, end - start, hit, len, layerMask, qti);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, int layerMask, QueryTriggerInteraction qti) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, qti);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction qti) {
  bool found = false;
  ForEachWorld([&](PhysicsWorld& w) {
    RaycastHit h;
    if (w.SphereCast(origin, radius, direction, maxDistance, layerMask, HitsTriggers(qti), h) &&
        (!found || h.distance < hit.distance)) {
      hit = h;
      found = true;
    }
  });
  return found;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction qti) {
  std::vector<Collider*> out;
  ForEachWorld([&](PhysicsWorld& w) { w.OverlapSphere(center, radius, layerMask, HitsTriggers(qti), out); });
  return out;
}

std::vector<Rigidbody*> Physics::AttachedBodies(const std::vector<Collider*>& colliders) {
  std::vector<Rigidbody*> out;
  for (Collider* c : colliders) {
    Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
    // Colliders of bodies A, B, A and a null entry give A, B.
    if (rb && std::find(out.begin(), out.end(), rb) == out.end()) out.push_back(rb);
  }
  return out;
}

}  // namespace ke
