// Parking spots: display states by flat distance on the refresh frame, the
// vehicle a spot parks, hand-over to the player and the clearing of leftovers.
#include <nlohmann/json.hpp>

#include "engine/scene/SceneLoader.h"
#include "game/core/Config.h"
#include "game/player/CameraMove.h"
#include "game/vehicles/AirplaneSpawnOne.h"
#include "game/vehicles/PlaceholderVehicle.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehicleManager.h"
#include "tests/support/GameFixture.h"

namespace {

using nlohmann::json;

class SpawnOneTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    kv::Config::ObjectDistance = 700.0f;
    json doc = json::parse(R"({ "objects": [
      { "name": "Registry",
        "components": [ { "class": "VehicleManager", "AircraftContainer": "Registry/Air", "CarContainer": "Registry/Car",
                          "HeliContainer": "Registry/Heli", "BoatContainer": "Registry/Boat" } ],
        "children": [
          { "name": "Air", "children": [
            { "name": "A0", "components": [ { "class": "VehicleOneAirplane", "Id": 0, "Name": "Trainer",
                                              "PrefabGO": "vehicles/PlaceholderAirplane" } ] },
            { "name": "A7", "components": [ { "class": "VehicleOneAirplane", "Id": 7, "Name": "P180",
                                              "PrefabGO": "vehicles/PlaceholderAirplane" } ] } ] },
          { "name": "Car", "children": [
            { "name": "C0", "components": [ { "class": "VehicleOneCar", "Id": 100, "Name": "Patrol",
                                              "PrefabGO": "vehicles/PlaceholderCar" } ] } ] },
          { "name": "Heli", "children": [] },
          { "name": "Boat", "children": [] } ] },
      { "name": "Target", "position": [0, 0, 0] },
      { "name": "Camera", "components": [ { "class": "CameraMove", "target": "Target" } ] },
      { "name": "CarSpot", "position": [0, 0, 0], "rotation": [0, 90, 0],
        "components": [ { "class": "CarSpawnOne", "AllGO": "CarSpot/All" } ], "children": [ { "name": "All" } ] },
      { "name": "PlaneSpot", "position": [5000, 0, 0],
        "components": [ { "class": "AirplaneSpawnOne", "AllGO": "PlaneSpot/All", "AircraftID": 7,
                          "RecommendedAircraft": [7, 3] } ],
        "children": [ { "name": "All" } ] },
      { "name": "JumpSpot", "position": [-5000, 0, 0],
        "components": [ { "class": "BasejumpSpawnOne", "AllGO": "JumpSpot/All" } ], "children": [ { "name": "All" } ] }
    ] })");
    std::vector<ke::GameObject*> roots;
    std::string err;
    ASSERT_TRUE(ke::SceneLoader::BuildSceneJson(doc, "Spots.json", *ke::Engine::Get().activeScene(), roots, err))
        << err;
    ke::Engine::Get().ActivateTrees(roots);
    target = ke::GameObject::Find("Target")->transform;
    carSpot = ke::GameObject::Find("CarSpot")->GetComponent<kv::SpawnOne>();
    planeSpot = ke::GameObject::Find("PlaneSpot")->GetComponent<kv::AirplaneSpawnOne>();
    jumpSpot = ke::GameObject::Find("JumpSpot")->GetComponent<kv::SpawnOne>();
  }

  // One frame with the culling refresh raised, the target at `at`.
  void RefreshAt(const glm::vec3& at) {
    target->SetPosition(at);
    kv::Config::refreshObjectQuality = true;
    Step(1);
    kv::Config::refreshObjectQuality = false;
  }
  static size_t Parked(kv::SpawnOne* s) { return s->AllGO->transform->childCount(); }

  ke::Transform* target = nullptr;
  kv::SpawnOne* carSpot = nullptr;
  kv::AirplaneSpawnOne* planeSpot = nullptr;
  kv::SpawnOne* jumpSpot = nullptr;
};

TEST_F(SpawnOneTest, DisplayStatesAcrossTheThresholds) {
  EXPECT_EQ(carSpot->Step, kv::SpawnOne::kFar);
  struct Case {
    glm::vec3 at;
    int step;
    bool shown;
    size_t parked;
  } cases[] = {
      // already far (the start state): nothing applied, nothing parked
      {{1000, 0, 0}, 0, true, 0},
      // exactly ObjectDistance (flat |dx|+|dz|, height ignored): visible, parks
      {{400, 80, 300}, 1, true, 1},
      {{100, 0, 0}, 1, true, 1},
      // exactly 40: near
      {{20, 0, -20}, 2, true, 1},
      {{30, 0, 0}, 2, true, 1},
      // back out: visible again without a second vehicle
      {{100, 0, 0}, 1, true, 1},
      // beyond: hidden, the vehicle stays parked
      {{701, 0, 0}, 0, false, 1},
  };
  for (const Case& c : cases) {
    RefreshAt(c.at);
    EXPECT_EQ(carSpot->Step, c.step) << c.at.x;
    EXPECT_EQ(carSpot->AllGO->activeSelf(), c.shown) << c.at.x;
    EXPECT_EQ(Parked(carSpot), c.parked) << c.at.x;
  }
}

TEST_F(SpawnOneTest, TestsOnlyOnTheRefreshFrameOrWhenForced) {
  target->SetPosition({100, 0, 0});
  Step(3);
  EXPECT_EQ(carSpot->Step, kv::SpawnOne::kFar);
  EXPECT_EQ(Parked(carSpot), 0u);
  carSpot->forceRefresh = true;
  Step(1);
  EXPECT_EQ(carSpot->Step, kv::SpawnOne::kVisible);
  EXPECT_FALSE(carSpot->forceRefresh);
  EXPECT_FLOAT_EQ(carSpot->FastDistance, 100.0f);
  target->SetPosition({10, 0, 0});
  Step(2);
  EXPECT_EQ(carSpot->Step, kv::SpawnOne::kVisible);  // no refresh: the old state holds
}

TEST_F(SpawnOneTest, ParksTheKindsDefaultModelPlacedWithTheSpotsRotation) {
  RefreshAt({100, 0, 0});
  ASSERT_TRUE(carSpot->CurrentVehicle);
  kv::VehiclePhysics* model = kv::SpawnOne::ModelOf(carSpot->CurrentVehicle.get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Id, 100);
  EXPECT_EQ(model->Name, "Patrol");
  EXPECT_EQ(model->CurrentSpawn.get(), carSpot);
  EXPECT_FALSE(model->isDetached);
  EXPECT_FALSE(model->enabled());  // parked: the model gives up control at once
  EXPECT_FLOAT_EQ(model->Fuel, 1.0f);
  EXPECT_NEAR(model->transform->eulerAngles().y, 90.0f, 1e-3f);

  // The own id heads the chooser's list but the spot still parks airplane 0.
  RefreshAt({5100, 0, 0});
  ASSERT_TRUE(planeSpot->CurrentVehicle);
  EXPECT_EQ(kv::SpawnOne::ModelOf(planeSpot->CurrentVehicle.get())->Id, 0);
  EXPECT_EQ(planeSpot->GetVehicleID(), 7);
  EXPECT_EQ(planeSpot->GetRecommendedVehicle(), (std::vector<int>{7, 3}));
  EXPECT_TRUE(planeSpot->GetBlacklistVehicle().empty());
}

TEST_F(SpawnOneTest, BaseJumpSpotNeverHoldsAVehicle) {
  for (glm::vec3 at : {glm::vec3(-4900, 0, 0), glm::vec3(-5000, 0, 10), glm::vec3(0, 0, 0)}) {
    RefreshAt(at);
    EXPECT_FALSE(jumpSpot->CurrentVehicle);
    EXPECT_EQ(Parked(jumpSpot), 0u);
  }
  jumpSpot->Reset();
  EXPECT_FALSE(jumpSpot->CurrentVehicle);
}

TEST_F(SpawnOneTest, FreeRoamSpotRefillsOnlyOnceThePlayerIsAway) {
  RefreshAt({100, 0, 0});
  auto* car = dynamic_cast<kv::PlaceholderVehicle*>(kv::SpawnOne::ModelOf(carSpot->CurrentVehicle.get()));
  ASSERT_NE(car, nullptr);
  RefreshAt({5, 0, 0});
  car->InputChangeControl(true);
  EXPECT_TRUE(car->isDetached);
  EXPECT_FALSE(carSpot->CurrentVehicle);
  EXPECT_FALSE(carSpot->AllGO->activeSelf());
  EXPECT_EQ(car->VehicleRoot()->transform->parent(), nullptr);  // no longer below the spot
  car->InputChangeControl(false);                               // a free-roam spot does not refill on leaving
  EXPECT_FALSE(carSpot->CurrentVehicle);
  RefreshAt({20, 0, 0});
  EXPECT_FALSE(carSpot->CurrentVehicle);
  // Far enough at a refresh: the spot shows again with a new vehicle. The old
  // one, parked 100 m away, is left alone.
  car->VehicleRoot()->transform->SetPosition({100, 0, 0});
  RefreshAt({100, 0, 0});
  ASSERT_TRUE(carSpot->CurrentVehicle);
  EXPECT_NE(kv::SpawnOne::ModelOf(carSpot->CurrentVehicle.get()), car);
  EXPECT_TRUE(ke::GameObject::Find("PlaceholderCar"));
}

TEST_F(SpawnOneTest, ResetParksAtOnceAndForcesTheNextTest) {
  carSpot->Reset();
  EXPECT_EQ(carSpot->Step, kv::SpawnOne::kReset);
  EXPECT_TRUE(carSpot->CurrentVehicle);
  EXPECT_TRUE(carSpot->forceRefresh);
  target->SetPosition({3000, 0, 0});
  Step(1);
  EXPECT_EQ(carSpot->Step, kv::SpawnOne::kFar);
  EXPECT_FALSE(carSpot->AllGO->activeSelf());
  carSpot->Reset();  // not empty: no second vehicle
  EXPECT_EQ(Parked(carSpot), 1u);
}

TEST_F(SpawnOneTest, LeftoverVehicleOnTheSpotIsClearedAtTheFrameEnd) {
  RefreshAt({100, 0, 0});
  kv::VehiclePhysics* first = kv::SpawnOne::ModelOf(carSpot->CurrentVehicle.get());
  ke::Ref<ke::GameObject> firstRoot = first->VehicleRoot();
  // Taken and abandoned right on the spot.
  auto* car = dynamic_cast<kv::PlaceholderVehicle*>(first);
  car->InputChangeControl(true);
  car->InputChangeControl(false);
  Simulate(2.0f);  // its delayed switch-off runs
  EXPECT_FALSE(car->enabled());
  Step(1);  // a physics step sees its colliders where they are
  carSpot->CreateNewVehicle();
  // Destruction is deferred: the old vehicle is still there until the frame ends.
  EXPECT_TRUE(firstRoot);
  EXPECT_TRUE(firstRoot->IsDestroyPending());
  Step(1);
  EXPECT_FALSE(firstRoot);
  EXPECT_TRUE(carSpot->CurrentVehicle);
}

TEST_F(SpawnOneTest, ControlledVehicleOnTheSpotIsSpared) {
  RefreshAt({100, 0, 0});
  auto* car = dynamic_cast<kv::PlaceholderVehicle*>(kv::SpawnOne::ModelOf(carSpot->CurrentVehicle.get()));
  ke::Ref<kv::PlaceholderVehicle> alive = car;
  car->InputChangeControl(true);
  Step(1);
  carSpot->CreateNewVehicle();
  Step(1);
  ASSERT_TRUE(alive);
  EXPECT_FALSE(alive->VehicleRoot()->IsDestroyPending());
}

}  // namespace
