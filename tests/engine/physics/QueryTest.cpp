/*
 * Casts rays, lines and spheres into a small fixed column of objects and checks what is hit, how
 * far away and in which order. Most cases share the scene from SetUp, and expected distances
 * follow from the heights there. Masks, trigger settings and layers are varied to choose which
 * object of the column answers. Later cases add their own bodies or slabs to test compound
 * objects, moved colliders and precision at large sizes. Many queries run without a step, so new
 * colliders must be found at once.
 */
#include <algorithm>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace ke;

namespace kt {
namespace {

// Seen from y = 10 looking down, the zone's top is at 5, the crate's at 1.5 and the floor's at 0,
// which gives the distances 5, 8.5 and 10 used below.
class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    floor = CreateFloor(0.0f);
    crate = Make("Crate");
    crate->layer = 9;
    crate->transform->SetPosition({0, 1, 0});
    crate->AddComponent<BoxCollider>();  // static, top at 1.5
    zone = CreateTrigger("Zone", {0, 4, 0}, {2, 2, 2});
  }
  GameObject* floor = nullptr;
  GameObject* crate = nullptr;
  GameObject* zone = nullptr;
  const glm::vec3 top{0, 10, 0};
  const glm::vec3 down{0, -1, 0};
};

TEST_F(QueryTest, RaycastHonoursMaskAndTriggerPolicy) {
  struct Case {
    const char* name;
    int mask;
    QueryTriggerInteraction qti;
    bool globalTriggers;
    const char* expected;
    float distance;
  };
  const Case cases[] = {
      {"triggers by default", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, "Zone", 5.0f},
      {"ignore triggers", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, "Crate", 8.5f},
      {"global off", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, "Crate", 8.5f},
      {"collide overrides global", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, false, "Zone",
       5.0f},
      {"mask without 9", ~(1 << 9), QueryTriggerInteraction::Ignore, true, "Floor", 10.0f},
      {"only 9", 1 << 9, QueryTriggerInteraction::Collide, true, "Crate", 8.5f},
      {"nothing", 1 << 20, QueryTriggerInteraction::Collide, true, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    // This is a global setting, so it is set anew for each case and put back to true after the
    // loop.
    Physics::queriesHitTriggers = c.globalTriggers;
    RaycastHit hit;
    const bool found = Physics::Raycast(top, down, hit, 100.0f, c.mask, c.qti);
    ASSERT_EQ(found, c.expected != nullptr) << c.name;
    // The case that expects nothing has no hit to examine.
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject->name, c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3) << c.name;
    EXPECT_NEAR(hit.point.y, 10.0f - c.distance, 1e-3) << c.name;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3) << c.name;
  }
  Physics::queriesHitTriggers = true;
  EXPECT_FALSE(Physics::Raycast(top, down, 3.0f));  // too short
  // A zero direction must give no hit, even with enough length to reach the column.
  EXPECT_FALSE(Physics::Raycast(top, glm::vec3(0.0f), 100.0f));
}

TEST_F(QueryTest, LinecastRaycastAllAndTheIgnoreRaycastLayer) {
  const auto qi = QueryTriggerInteraction::Ignore;
  // The segment ends at y = 2, above the crate's top at 1.5. The next one ends at y = 1, inside
  // the crate, and so hits it.
  EXPECT_FALSE(Physics::Linecast(top, {0, 2, 0}, Physics::kDefaultRaycastLayers, qi));
  RaycastHit hit;
  EXPECT_TRUE(Physics::Linecast(top, {0, 1, 0}, hit, Physics::kDefaultRaycastLayers, qi));
  EXPECT_EQ(hit.collider->gameObject, crate);

  auto all = Physics::RaycastAll(top, down, 100.0f, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide);
  ASSERT_EQ(all.size(), 3u);
  // Results are expected nearest first: zone at 5, crate at 8.5, floor at 10.
  EXPECT_EQ(all[0].collider->gameObject, zone);
  EXPECT_EQ(all[1].collider->gameObject, crate);
  EXPECT_EQ(all[2].collider->gameObject, floor);

  // The default mask leaves this layer out, so the same ray should now pass the crate and reach
  // the floor.
  crate->layer = Physics::kIgnoreRaycastLayer;
  Steps(1);  // the layer change is applied at the step
  ASSERT_TRUE(Physics::Raycast(top, down, hit, 100.0f, Physics::kDefaultRaycastLayers, qi));
  EXPECT_EQ(hit.collider->gameObject, floor);
}

TEST_F(QueryTest, SphereCastCatchesWhatTheRayMisses) {
  const glm::vec3 beside{0.9f, 10, 0};
  RaycastHit ray, sphere;
  const auto qi = QueryTriggerInteraction::Ignore;
  ASSERT_TRUE(Physics::Raycast(beside, down, ray, 100.0f, Physics::kDefaultRaycastLayers, qi));
  EXPECT_EQ(ray.collider->gameObject, floor);
  ASSERT_TRUE(Physics::SphereCast(beside, 0.5f, down, sphere, 100.0f, Physics::kDefaultRaycastLayers, qi));
  EXPECT_EQ(sphere.collider->gameObject, crate);
  EXPECT_GT(sphere.distance, 8.0f);
  EXPECT_LT(sphere.distance, 8.5f);
  EXPECT_FALSE(Physics::SphereCast(beside, 0.5f, down, sphere, 100.0f, 1 << 20, qi));
}

TEST_F(QueryTest, OverlapSphereFindsCollidersAndTheirDistinctBodies) {
  // Names are sorted so that the comparison does not depend on the order in which overlaps are
  // returned.
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->gameObject->name);
    std::sort(out.begin(), out.end());
    return out;
  };
  using Names = std::vector<std::string>;
  // This sphere lies wholly inside the crate and touches none of its faces, yet it must still
  // count as an overlap.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 0}, 0.2f)), (Names{"Crate"}));
  // From the floor's surface, a radius of 0.6 just reaches the crate's bottom at y = 0.5. The
  // zone, which starts at y = 3, stays out.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.6f)), (Names{"Crate", "Floor"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.6f, ~(1 << 9))), (Names{"Floor"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 4, 0}, 0.5f)), (Names{"Zone"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 4, 0}, 0.5f, Physics::kAllLayers, QueryTriggerInteraction::Ignore).empty());

  // A body with two child colliders: two colliders, one body.
  GameObject* car = CreateBox("Car", {20, 5, 0});
  Body(car)->useGravity = false;
  for (float x : {-1.0f, 1.0f}) {
    GameObject* part = Make("Part");
    part->transform->SetParent(car->transform);
    part->transform->SetLocalPosition({x, 0, 0});
    part->AddComponent<SphereCollider>()->radius = 0.3f;
  }
  auto hits = Physics::OverlapSphere({20, 5, 0}, 2.0f);
  // The car's own box and the two spheres.
  EXPECT_EQ(hits.size(), 3u);
  auto bodies = Physics::AttachedBodies(hits);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], Body(car));
  RaycastHit hit;
  // At x = 21 the ray misses the car's box, which ends at 20.5, and meets the right-hand sphere.
  // The hit then names the part as collider but the car as body and transform.
  ASSERT_TRUE(Physics::Raycast({21, 10, 0}, down, hit));
  EXPECT_EQ(hit.collider->gameObject->name, "Part");
  EXPECT_EQ(hit.rigidbody, Body(car));
  EXPECT_EQ(hit.transform, car->transform);
}

TEST_F(QueryTest, StaticCollidersAreFoundAtOnceAndFollowTheirTransform) {
  GameObject* post = Make("Post");
  post->transform->SetPosition({10, 1, 0});
  post->AddComponent<BoxCollider>()->size = {1, 2, 1};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 10, 0}, down, hit));  // no step needed
  EXPECT_EQ(hit.collider->gameObject, post);
  post->transform->SetPosition({30, 1, 0});
  // A new collider is found at once, but a moved one is looked up at its new place after a step.
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({30, 10, 0}, down, hit));
  EXPECT_EQ(hit.collider->gameObject, post);
  // The old spot must be empty too, so the ray goes through to the floor.
  ASSERT_TRUE(Physics::Raycast({10, 10, 0}, down, hit));
  EXPECT_EQ(hit.collider->gameObject, floor);
  EXPECT_EQ(hit.collider->material.name, "");
}

// The slab's centre is a kilometre from the rays, where rounding could shift the hit. The rays
// start below the fixture's floor, whose underside is at y = -1, so it cannot get in the way.
TEST_F(QueryTest, RaysAreExactOnHugeBoxes) {
  // An airfield slab kilometres wide, its top at y = -10.
  GameObject* slab = Make("Slab");
  slab->transform->SetPosition({-1000, -10.5f, 0});
  slab->AddComponent<BoxCollider>()->size = {4000, 1, 8000};
  for (float x : {-1.3f, 0.0f, 1.3f, 250.0f})
    for (float start : {-9.45f, -9.5f, -9.9f}) {
      RaycastHit hit;
      // The length of 0.6 m leaves little room: from -9.45 the surface is 0.55 m away, from -9.9
      // just 0.1 m.
      ASSERT_TRUE(Physics::Raycast({x, start, 2.5f}, down, hit, 0.6f)) << x << " " << start;
      EXPECT_NEAR(hit.point.y, -10.0f, 1e-3) << x << " " << start;
      EXPECT_NEAR(hit.distance, start + 10.0f, 1e-3);
      ASSERT_TRUE(Physics::SphereCast({x, start + 1.0f, 2.5f}, 0.3f, down, hit, 2.0f)) << x << " " << start;
      EXPECT_NEAR(hit.point.y, -10.0f, 0.01f) << x << " " << start;
      // The distance is how far the sphere's centre travels, so its radius is taken off: from -8.9
      // it moves 1.1 - 0.3 = 0.8 m.
      EXPECT_NEAR(hit.distance, start + 1.0f + 10.0f - 0.3f, 0.01f) << x << " " << start;
    }
  // A capsule (the officer) stands on it.
  GameObject* officer = Make("Officer");
  officer->transform->SetPosition({3, -8, 1});
  officer->AddComponent<CapsuleCollider>()->height = 1.8f;
  // Frozen rotation keeps the capsule upright, so its centre comes to rest half its height, 0.9 m,
  // above the slab.
  officer->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
  Simulate(2.0f);
  EXPECT_NEAR(officer->transform->position().y, -10.0f + 0.9f, 0.03f);
}

}  // namespace
}  // namespace kt
