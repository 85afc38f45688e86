#pragma once
// Scene-wide physics settings and queries. Queries look at the active scene's
// world and the persistent (DontDestroyOnLoad) scene's, and see the state of
// the last physics step plus colliders added since.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace ke {

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int kAllLayers = ~0;

  static inline glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  static void SetGravity(const glm::vec3& g) { gravity = g; }
  // Whether queries with UseGlobal report triggers.
  static inline bool queriesHitTriggers = true;

  // Collision matrix of the 32 layers; a change ends pairs already touching
  // at the next step.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static uint32_t LayerMask(int layer);  // layers that collide with `layer`
  static uint64_t matrixVersion() { return s_matrixVersion; }
  // Back to defaults: gravity, triggers hit, every layer colliding.
  static void ResetSettings();

  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const glm::vec3& start, const glm::vec3& end, int layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                       int layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  // Sweeps a sphere; colliders the sphere starts inside are not reported.
  static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = kAllLayers,
                                              QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  // The distinct bodies of `colliders`, in first-seen order (static ones skipped).
  static std::vector<Rigidbody*> AttachedBodies(const std::vector<Collider*>& colliders);

  static bool HitsTriggers(QueryTriggerInteraction qti) {
    return qti == QueryTriggerInteraction::Collide || (qti == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  }

 private:
  static inline uint32_t s_ignore[32] = {};  // bit j of row i: layers i and j ignore each other
  static inline uint64_t s_matrixVersion = 1;
};

}  // namespace ke
