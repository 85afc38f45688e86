// The map controller: which missions a reset offers, the delayed mission
// object, the launch's clean-up of driven-away vehicles, the speed cap, the
// water switches and the analytics screens.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "tests/game/core/MissionSceneFixture.h"

namespace {

using kv::Config;
using kv::FirebaseAnalyticsManager;
using Zone = kv::Config::AirportEnum;

// Test vehicle that notes the cap calls instead of acting on them. A `cap` of -1 means that no cap
// has been set, which sets it apart from a cap of 0.
struct CapVehicle : kv::VehiclePhysics {
  float cap = -1.0f;
  int lifted = 0;
  void SetMaxSpeed(float s) override { cap = s; }
  void SetMaxSpeedInit() override { ++lifted; }
};

class AirplaneMapsTest : public kt::MissionSceneTest {
 public:
  // Ids come back in the order of AllMissions, so the lists they are compared with must follow
  // that order too.
  std::vector<int> Offered() {
    std::vector<int> ids;
    for (auto& m : maps->AllMissions)
      if (m->isAvailable) ids.push_back(m->Id);
    return ids;
  }
  bool ScreenLogged(const std::string& cleaned) {
    // Looks at the first parameter of each event alone and expects a string there. An event with
    // no parameters, or with another type first, makes this throw and fails the test.
    for (auto& e : kt::SentEvents("screen_view"))
      if (std::get<std::string>(e.parameters.at(0).value) == cleaned) return true;
    return false;
  }
};

TEST_F(AirplaneMapsTest, ResetOffersTwoUnplayedMissionsPerZoneFromSavedStars) {
  // Five in the city, two at the port, one on the island.
  Build({{1, Zone::City, {0, 0, 0}},
         {2, Zone::City, {10, 0, 0}},
         {3, Zone::City, {20, 0, 0}},
         {4, Zone::Port, {30, 0, 0}},
         {5, Zone::City, {40, 0, 0}},
         {6, Zone::City, {50, 0, 0}},
         {7, Zone::Port, {60, 0, 0}},
         {8, Zone::Island, {70, 0, 0}}});
  // Missions with zero stars use up a zone's limit of two; won ones and negative records do not.
  // In the fifth case the city runs 1, 2, 3, 5, 6: 1 and 2 are won, 3 is the first unplayed, 5 is
  // negative and takes no place, and 6 is the second unplayed, so all are offered. In the fourth
  // case 1 and 3 fill the limit before 5 is reached, so 5 stays hidden.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> saved;  // mission id, stored stars
    std::vector<int> offered;
  } cases[] = {
      {"fresh", {}, {1, 2, 4, 7, 8}},
      {"one city mission won", {{2, 3}}, {1, 2, 3, 4, 7, 8}},
      {"negative stars do not count against the zone", {{1, -1}}, {1, 2, 3, 4, 7, 8}},
      {"a negative record beyond the limit is hidden", {{2, 3}, {5, -4}}, {1, 2, 3, 4, 7, 8}},
      {"a negative record within the limit is offered", {{1, 3}, {2, 3}, {3, 0}, {5, -4}}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"every city mission played", {{1, 1}, {2, 2}, {3, 3}, {5, 3}, {6, 1}}, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    // Stored stars outlive a case, so all eight keys are cleared before the next case writes its
    // own.
    for (int id = 1; id <= 8; ++id) ke::Prefs::DeleteKey("mission_" + std::to_string(id));
    for (auto [id, stars] : c.saved) ke::Prefs::SetInt("mission_" + std::to_string(id), stars);
    maps->ResetMap();
    EXPECT_EQ(Offered(), c.offered) << c.name;
    // The reset also loads the stored stars into the missions, negative ones unchanged.
    for (auto [id, stars] : c.saved) EXPECT_EQ(Mission(id)->nbStars, stars) << c.name;
  }
  EXPECT_TRUE(ScreenLogged("freeflight"));
}

TEST_F(AirplaneMapsTest, MissionObjectIsCreatedAfterTheLoadingDelay) {
  Build({{1, Zone::City, {0, 0, 0}, 0.0f, "character/Character0"}});
  ke::GameObject* hidden = Make("Bridge");
  Mission(1)->HideObject.push_back(hidden);
  GetInWithMission(Mission(1));
  EXPECT_EQ(maps->CurrentMission.get(), Mission(1));
  EXPECT_TRUE(ScreenLogged("mission_1"));
  // The two waits bracket the delay: at 0.78 s nothing has happened yet, and by 0.82 s the object
  // exists and the hidden objects are off.
  Simulate(0.78f);
  EXPECT_EQ(maps->CurrentMissionPrefab.get(), nullptr);
  EXPECT_TRUE(hidden->activeSelf());
  Simulate(0.04f);
  ASSERT_NE(maps->CurrentMissionPrefab.get(), nullptr);
  EXPECT_FALSE(hidden->activeSelf());

  // The reset at continue removes the object at once and shows the hidden objects again.
  ke::GameObject* prefab = maps->CurrentMissionPrefab.get();
  flow->BeginMission();
  flow->WinMission();
  flow->Continue();
  EXPECT_TRUE(prefab->IsDestroyPending());
  EXPECT_TRUE(hidden->activeSelf());
  EXPECT_EQ(maps->CurrentMission.get(), nullptr);
}

TEST_F(AirplaneMapsTest, MissionWithoutTemplateRunsWithoutObject) {
  Build({{1, Zone::City, {0, 0, 0}}});
  GetInWithMission(Mission(1));
  // Well past the 0.82 s by which a mission with a template has its object, so a null here is not
  // just an early read.
  Simulate(1.0f);
  EXPECT_EQ(maps->CurrentMissionPrefab.get(), nullptr);
  EXPECT_EQ(Config::MissionStep, 3);
}

TEST_F(AirplaneMapsTest, LaunchKeepsOnlyTheDrivenAwayVehicleInUse) {
  Build({{1, Zone::City, {0, 0, 0}}});
  AddDetachedVehicle("CarA");
  kv::VehiclePhysics* mine = AddDetachedVehicle("CarB");
  AddDetachedVehicle("CarC");
  // The vehicle in use is the middle one of three, so it cannot survive merely by being first or
  // last in the container. It has to be set before the launch, which does the clean-up.
  hub->MyVehicle = mine;
  GetInWithMission(Mission(1));
  Step(1);
  ASSERT_EQ(container->transform->childCount(), 1u);
  EXPECT_EQ(container->transform->GetChild(0)->gameObject->name, "CarB");
}

TEST_F(AirplaneMapsTest, SpeedCapAppliesOnlyToAControlledVehicleAndIsLiftedAtReset) {
  Build({{1, Zone::City, {0, 0, 0}, 35.0f}, {2, Zone::City, {10, 0, 0}, 0.0f}});
  // The hub is not given this vehicle until after the first launch, so that launch has nothing to
  // cap.
  auto* v = Make("Plane")->AddComponent<CapVehicle>();

  // Base jump: launched on foot, no vehicle to cap.
  GetInWithMission(Mission(1));
  EXPECT_EQ(Config::Step, 8);
  maps->ResetMap();

  hub->MyVehicle = v;
  GetInWithMission(Mission(2));
  EXPECT_EQ(v->cap, -1.0f);  // MaxSpeed 0 leaves the cap alone
  maps->ResetMap();
  // The reset lifts the cap even though mission 2 set none. The count is 1 and not 2 because the
  // earlier reset ran before the hub had this vehicle.
  EXPECT_EQ(v->lifted, 1);

  GetInWithMission(Mission(1));
  EXPECT_EQ(v->cap, 35.0f);
  maps->ResetMap();
  EXPECT_EQ(v->lifted, 2);
}

TEST_F(AirplaneMapsTest, MarkersAndSpotsHideDuringAMission) {
  Build({{1, Zone::City, {0, 0, 0}}}, {}, false);
  maps->MissionContainer = Make("Markers");
  maps->SpawnContainer = Make("SpotsRoot");
  Step(1);
  EXPECT_TRUE(maps->MissionContainer->activeSelf());
  GetInWithMission(Mission(1));
  EXPECT_FALSE(maps->MissionContainer->activeSelf());
  EXPECT_FALSE(maps->SpawnContainer->activeSelf());
  maps->ResetMap();
  EXPECT_TRUE(maps->MissionContainer->activeSelf());
  EXPECT_TRUE(maps->SpawnContainer->activeSelf());
}

TEST_F(AirplaneMapsTest, WaterVolumesSwitchBetweenTriggerAndSolid) {
  ke::GameObject* water = Make("Water");
  ke::GameObject* sea = Make("Sea");
  sea->transform->SetParent(water->transform, false);
  auto* box = sea->AddComponent<ke::BoxCollider>();
  // As scene data does: the container is set before the controller is created.
  ke::GameObject* holder = Make("AirplaneMaps");
  ke::Engine::Get().BeginBuild();
  auto* m = holder->AddComponent<kv::AirplaneMaps>();
  m->WaterContainer = water;
  ke::Engine::Get().EndBuild();
  ke::Engine::Get().ActivateTree(holder);
  // The collider sits on a child and the container has none of its own, so the list must be
  // gathered from the objects below the container.
  ASSERT_EQ(m->AllWater.size(), 1u);
  m->SetWaterTrigger(true);
  EXPECT_TRUE(box->isTrigger);
  m->SetWaterTrigger(false);
  EXPECT_FALSE(box->isTrigger);
}

TEST_F(AirplaneMapsTest, ShowLostLosesTheRunningMission) {
  Build({{1, Zone::City, {0, 0, 0}}});
  GetInWithMission(Mission(1));
  // The mission must be running before the delayed call fires, since the last check asks whether
  // the loss came during a running mission.
  flow->BeginMission();
  maps->Invoke("ShowLost", 0.5f);
  // 0.6 s is enough for the call delayed by 0.5 s to have run.
  Simulate(0.6f);
  EXPECT_EQ(Config::Step, 6);
  EXPECT_TRUE(lostWhileRunning());
}

}  // namespace
