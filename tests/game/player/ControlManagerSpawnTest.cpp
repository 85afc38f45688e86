// Control switching around parking spots and in scene data: the clearing of
// a spot before its vehicle appears, the control rig template driven by the
// keyboard, and the plain touch pad.
#include <nlohmann/json.hpp>

#include "tests/game/player/ControlManagerFixture.h"

namespace {

using kt::ControlManagerTest;
using kv::Config;
using PC = kv::Config::PlayerControlEnum;

// Exercises the hub where vehicles come from scene data or templates instead of test doubles.
// SetUp builds a parking spot and a vehicle record from inline JSON, and Park adds loose vehicles
// around the spot, so that CreateNewVehicle has something to clear before it places its own.
// Removal shows only after a further step, which is why the tests step before they look at what is
// left. Two more tests cover the touch pad and the control rig template driven by the keyboard.
class ControlManagerSpawnTest : public ControlManagerTest {
 protected:
  void SetUp() override {
    ControlManagerTest::SetUp();
    nlohmann::json doc = nlohmann::json::parse(R"({ "objects": [
      { "name": "Record", "components": [ { "class": "VehicleOneCar", "Id": 100, "Name": "Patrol",
                                            "PrefabGO": "vehicles/PlaceholderCar" } ] },
      { "name": "Spot", "position": [10, 0, 20],
        "components": [ { "class": "CarSpawnOne", "AllGO": "Spot/All" } ], "children": [ { "name": "All" } ] }
    ] })");
    std::vector<ke::GameObject*> roots;
    std::string err;
    ASSERT_TRUE(ke::SceneLoader::BuildSceneJson(doc, "Spot.json", *ke::Engine::Get().activeScene(), roots, err)) << err;
    // Building only creates the objects; they are activated here as whole trees, so references
    // such as Spot/All can point at objects that already exist.
    ke::Engine::Get().ActivateTrees(roots);
    // Looked up through the base type, although the scene data names the component CarSpawnOne.
    spot = ke::GameObject::Find("Spot")->GetComponent<kv::SpawnOne>();
    record = ke::GameObject::Find("Record")->GetComponent<kv::VehicleOneCar>();
  }
  kv::VehiclePhysics* Park(const std::string& tmpl, const glm::vec3& at) {
    // The template yields a holder with the vehicle's model somewhere inside. Callers get the
    // model and must ask it for VehicleRoot to follow the object that is actually removed.
    ke::GameObject* holder = ke::Instantiate(tmpl, at, glm::quat(1, 0, 0, 0));
    return kv::SpawnOne::ModelOf(holder);
  }
  kv::SpawnOne* spot = nullptr;
  kv::VehicleOneCar* record = nullptr;
};

// The spot is at (10, 0, 20), so the airplane is 1 m away, the first car 2 m and the far car 20 m.
// With a reach of 3 m only the first two are candidates, and control alone decides between them.
TEST_F(ControlManagerSpawnTest, ClearsAroundTheSpotButSparesTheControlledAirplane) {
  kv::VehiclePhysics* plane = Park("vehicles/PlaceholderAirplane", {10, 0, 21});
  kv::VehiclePhysics* car = Park("vehicles/PlaceholderCar", {12, 0, 20});
  kv::VehiclePhysics* farCar = Park("vehicles/PlaceholderCar", {30, 0, 20});
  ASSERT_TRUE(plane && car && farCar);
  hub->ChangeControl(PC::Airplane, false, plane);
  // Taken before the clearing, since these references turn false when their object is destroyed,
  // whereas the raw model pointers would be left dangling.
  ke::Ref<ke::GameObject> planeRoot = plane->VehicleRoot(), carRoot = car->VehicleRoot(),
                          farRoot = farCar->VehicleRoot();
  Step(1);
  ke::GameObject* created = hub->CreateNewVehicle(spot, record);
  Step(1);
  ASSERT_TRUE(created);
  EXPECT_TRUE(planeRoot) << "the player's airplane stays";
  EXPECT_FALSE(carRoot) << "any other vehicle within 3 m goes";
  EXPECT_TRUE(farRoot);
  kv::VehiclePhysics* model = kv::SpawnOne::ModelOf(created);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->Name, "Patrol");
  EXPECT_EQ(model->Id, 100);
  EXPECT_EQ(model->CurrentSpawn.get(), spot);
  EXPECT_EQ(created->transform->parent(), spot->AllGO->transform);
}

// The car is still remembered in MyCar after he got out, and the officer is its child. Destroying
// the car would take him along, so he has to be detached first.
TEST_F(ControlManagerSpawnTest, RemovingTheLastCarLeavesTheOfficerBehind) {
  kv::VehiclePhysics* car = Park("vehicles/PlaceholderCar", {10, 0, 20});
  ASSERT_TRUE(car);
  hub->ChangeControl(PC::Car, false, car);
  hub->ChangeControl(PC::Character, false, nullptr);
  Config::MyCharacterGO = officer->gameObject;
  officer->transform->SetParent(car->transform, true);  // still in the seat
  Step(1);
  hub->CreateNewVehicle(spot, record);
  Step(1);
  EXPECT_FALSE(hub->MyCar);
  ASSERT_TRUE(Config::MyCharacterGO);
  EXPECT_EQ(officer->transform->parent(), nullptr);
}

// The mission is attached to the spot in both passes; only isAvailable decides whether the new
// vehicle receives it.
TEST_F(ControlManagerSpawnTest, OnlyAnOfferedMissionRidesWithTheVehicle) {
  auto* mission = ke::GameObject::Find("Spot")->AddComponent<kv::MissionOne>();
  spot->myMission = mission;
  for (bool available : {false, true}) {
    mission->isAvailable = available;
    kv::VehiclePhysics* model = kv::SpawnOne::ModelOf(hub->CreateNewVehicle(spot, record));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->CurrentMission.get(), available ? mission : nullptr) << available;
    // Lets the removal of this pass's vehicle and the start of its successor stay in separate
    // frames.
    Step(1);
  }
}

// The pad is a 300 by 300 square centred on (150, 150), and each axis is the offset divided by
// 150: at (75, 225) that gives -75 / 150 = -0.5 and 75 / 150 = 0.5.
TEST_F(ControlManagerTest, TouchPadAxesFromTheLowerLeftSquare) {
  auto* pad = Make("Pad")->AddComponent<kv::MyControl>();
  struct Case {
    glm::vec2 at;
    float x, y;
  } cases[] = {{{150, 150}, 0, 0}, {{300, 0}, 1, -1}, {{75, 225}, -0.5f, 0.5f}};
  ke::PointerEventData e;
  for (const Case& c : cases) {
    e.position = c.at;
    pad->OnDrag(e);
    EXPECT_FLOAT_EQ(pad->axeX, c.x);
    EXPECT_FLOAT_EQ(pad->axeY, c.y);
  }
  // The event still holds the last drag position, so the zeros come from the release and not from
  // the coordinates.
  pad->OnPointerUp(e);
  EXPECT_EQ(pad->axeX, 0.0f);
  EXPECT_EQ(pad->axeY, 0.0f);
}

// The play scene's control rig as scene data builds it: the keyboard drives
// whatever is controlled.
class ControlsTemplateTest : public kt::GameTest {
 protected:
};

TEST_F(ControlsTemplateTest, KeyboardDrivesTheControlledCar) {
  ASSERT_TRUE(ke::Instantiate("player/Controls"));
  kv::ControlManager* hub = Config::MyControl.get();
  // Checked before any step, so the rig has to register itself while it is being instantiated.
  ASSERT_TRUE(hub);
  EXPECT_TRUE(Config::MyControlSetting);
  EXPECT_TRUE(hub->ctrlCenterPad && hub->ctrlGazCar && hub->ctrlTurnHeli && hub->CanvasCarControl && hub->goNosButton);
  Make("Officer")->AddComponent<kv::Character>();
  Step(1);
  EXPECT_EQ(Config::Step, 5);
  ASSERT_TRUE(hub->inClavier && hub->inClavier->ctrlGazCar);

  kt::RecordingVehicle* car = kt::MakeVehicle("Car", 100);
  hub->ChangeControl(PC::Car, false, car);
  EXPECT_TRUE(hub->CanvasAllControl->activeInHierarchy());
  EXPECT_TRUE(hub->ctrlGazCar->gameObject->activeInHierarchy());
  ke::Input::SetAxisOverride("Vertical", 1.0f);
  ke::Input::SetAxisOverride("Horizontal", -1.0f);
  Step(1);
  // The first throttle is spent on moving from step 5 to step 1: the car gets a released brake but
  // no motor call. Only the next step passes the throttle on, with the full left axis arriving as
  // -0.7.
  EXPECT_EQ(Config::Step, 1) << "the first throttle starts play";
  EXPECT_EQ(car->Last("Break"), 0.0f);
  EXPECT_EQ(car->Count("Motor"), 0);
  Step(1);
  EXPECT_EQ(car->Last("Motor"), 1.0f);
  EXPECT_NEAR(car->Last("Steer"), -0.7f, 1e-5f);
}

}  // namespace
