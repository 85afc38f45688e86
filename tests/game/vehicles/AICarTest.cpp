// The AI driver on the AI car template: a loop of four waypoints on the flat
// road driven for two laps, the speed ratio's gas cut, and a waypoint passed
// far to its side.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "game/vehicles/AICarController.h"
#include "game/vehicles/WaypointsContainer.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {

class AICarTest : public kt::CarTest {
 protected:
  // A square loop of `side` metres centred on `centre`, driven clockwise seen from above.
  kv::WaypointsContainer* Loop(const glm::vec3& centre, float side) {
    ke::GameObject* go = ke::GameObject::Create("Route");
    const float h = side / 2.0f;
    const glm::vec3 corners[] = {{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}};
    const float headings[] = {0.0f, 90.0f, 180.0f, 270.0f};  // the arriving direction
    for (int i = 0; i < 4; ++i) {
      ke::GameObject* wp = ke::GameObject::Create("WP" + std::to_string(i));
      wp->transform->SetParent(go->transform, false);
      wp->transform->SetPositionAndRotation(centre + corners[i], ke::EulerToQuat({0, headings[i], 0}));
    }
    auto* route = go->AddComponent<kv::WaypointsContainer>();
    return route;
  }

  kv::AICarController* AICar(const glm::vec3& at, float heading, kv::WaypointsContainer* route) {
    ke::GameObject* holder = ke::Instantiate("vehicles/AICar");
    if (!holder) return nullptr;
    auto* ai = holder->GetComponentInChildren<kv::AICarController>();
    if (!ai) return nullptr;
    ai->transform->SetPositionAndRotation(at, ke::EulerToQuat({0, heading, 0}));
    ai->waypointsContainer = route;
    Step(1);
    return ai;
  }
};

TEST_F(AICarTest, TwoLapsOfTheLoopThenItStopsFinished) {
  kv::WaypointsContainer* route = Loop({0, 0, -1000}, 120.0f);
  ASSERT_EQ(route->Count(), 4);
  // Starts on the west side heading north, toward the first corner.
  kv::AICarController* ai = AICar({-60, 0, -1040}, 0.0f, route);
  ASSERT_TRUE(ai && ai->carController);
  ai->TotalLap = 2;
  ai->carController->StartEngine();
  int lapOneAt = -1;
  float t = 0.0f;
  for (; t < 200.0f && !ai->isFinnished; t += 0.02f) {
    Step(1);
    if (ai->lap == 1 && lapOneAt < 0) lapOneAt = int(t);
  }
  ASSERT_TRUE(ai->isFinnished) << "lap " << ai->lap << " waypoint " << ai->currentWaypoint;
  EXPECT_EQ(ai->lap, 2);
  EXPECT_GT(lapOneAt, 10) << "a 480 m lap takes a while";
  EXPECT_FALSE(ai->carController->canControl);
  EXPECT_FALSE(ai->carController->engineRunning);
  Simulate(6.0f);
  EXPECT_LT(glm::length(ai->carController->body()->velocity()), 0.5f) << "braked to a stop";
  EXPECT_EQ(ai->carController->steerInput, 0.0f);
}

// With one waypoint left out of a lap, an open course ends on the third of four.
TEST_F(AICarTest, AnOpenCourseEndsOneWaypointBefore) {
  kv::WaypointsContainer* route = Loop({0, 0, -1000}, 120.0f);
  kv::AICarController* ai = AICar({-60, 0, -1040}, 0.0f, route);
  ASSERT_TRUE(ai);
  ai->isFinnishedOneWaypointBefore = true;
  ai->carController->StartEngine();
  int passed = 0, last = 0;
  for (float t = 0.0f; t < 120.0f && !ai->isFinnished; t += 0.02f) {
    Step(1);
    if (ai->currentWaypoint != last) ++passed;
    last = ai->currentWaypoint;
  }
  ASSERT_TRUE(ai->isFinnished);
  EXPECT_EQ(passed, 3) << "two passes, then the third ends the course";
  EXPECT_GT(ai->transform->position().x, 0.0f) << "ended on the east side";
}

// The speed ratio cuts the gas from 90 % of the cap to none at it; a cap of 0 gives none.
TEST_F(AICarTest, TheSpeedRatioCutsTheGas) {
  struct Case {
    float ratio, speed, gas;
  };
  const Case cases[] = {
      {0.5f, 40.0f, 1.0f}, {0.5f, 45.0f, 1.0f}, {0.5f, 47.5f, 0.5f}, {0.5f, 50.0f, 0.0f},
      {1.0f, 50.0f, 1.0f}, {1.0f, 95.0f, 0.5f}, {0.0f, 0.0f, 0.0f},  {0.0f, 10.0f, 0.0f},
  };
  kv::AICarController* ai = AICar({0, 0, -1000}, 0.0f, Loop({0, 0, -800}, 50.0f));
  ASSERT_TRUE(ai);
  for (const Case& k : cases) {
    ai->SetMaxSpeed(k.ratio);
    EXPECT_FLOAT_EQ(ai->currentmaximumSpeed, 100.0f * k.ratio);
    EXPECT_NEAR(ai->CappedGas(1.0f, k.speed), k.gas, 1e-4f) << k.ratio << " at " << k.speed;
  }
}

// Beyond a waypoint's plane, even 40 m to its side, the waypoint counts as passed.
TEST_F(AICarTest, AWaypointFarToTheSideIsPassedOnceBeyondItsPlane) {
  ke::GameObject* go = ke::GameObject::Create("Route");
  for (int i = 0; i < 3; ++i) {
    ke::GameObject* wp = ke::GameObject::Create("WP");
    wp->transform->SetParent(go->transform, false);
    wp->transform->SetPositionAndRotation({0, 0, -900.0f + 300.0f * float(i)}, glm::quat(1, 0, 0, 0));
  }
  auto* route = go->AddComponent<kv::WaypointsContainer>();
  kv::AICarController* ai = AICar({40, 0, -905}, 0.0f, route);
  ASSERT_TRUE(ai);
  ai->carController->canControl = true;
  EXPECT_EQ(ai->currentWaypoint, 0);
  ai->transform->SetPositionAndRotation({40, 0, -899}, glm::quat(1, 0, 0, 0));
  Step(1);
  EXPECT_EQ(ai->currentWaypoint, 1);
}

}  // namespace
