// The helicopter in the shipped play scene: the officer's helicopter at the
// airport helipad is started with the engine key, flown, landed back on the
// pad and left by a jump-out, all through the player's keys and buttons.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/ManageMission.h"
#include "game/core/Config.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/InteractiveObject.h"
#include "game/player/ControlManager.h"
#include "game/player/CtrlButton.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/HeliEngine.h"
#include "game/vehicles/HelicopterPhysics.h"
#include "game/vehicles/SpawnOne.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;
using PC = kv::Config::PlayerControlEnum;
using ES = kv::HelicopterPhysics::EngineStatusEnum;

// Plays whole scenes through the real input path. SetUp loads FreeFlight, lets it run for 1.5 s
// and caches three objects from Config. AtPad then finds the helicopter, Board puts the officer in
// it, and the tests steer by axis overrides and keys. A failed ASSERT in SetUp keeps the test body
// from running, so the tests use the cached pointers unchecked.
class HelicopterPlayTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
    Simulate(1.5f);
    maps = Config::MyAirplaneMaps.get();
    hub = Config::MyControl.get();
    dialogs = Config::MyManageDialog.get();
    ASSERT_TRUE(maps && hub && dialogs);
  }
  // Overrides are set through static calls and hold until changed, and a failed ASSERT can leave a
  // test with an axis still deflected. Clear them here, and add to the list any further axis a
  // test overrides.
  void TearDown() override {
    for (const char* axis : {"Thrust", "Vertical", "Horizontal"}) ke::Input::ClearAxisOverride(axis);
    kt::GameTest::TearDown();
  }

  // Returns the helicopter parked at the named spot, refilling the spot if it is empty. The result
  // is null when the object or its SpawnOne is missing, when nothing was parked, or when the
  // parked model is not a helicopter, so callers must check it.
  kv::HelicopterPhysics* AtPad(const char* spotName) {
    ke::GameObject* spotGo = ke::GameObject::Find(spotName);
    auto* spot = spotGo ? spotGo->GetComponent<kv::SpawnOne>() : nullptr;
    if (!spot) return nullptr;
    if (!spot->CurrentVehicle) spot->Reset();
    Step(2);
    return spot->CurrentVehicle ? dynamic_cast<kv::HelicopterPhysics*>(kv::SpawnOne::ModelOf(spot->CurrentVehicle.get()))
                                : nullptr;
  }

  // The officer walks up beside the door and gets in.
  bool Board(kv::HelicopterPhysics* heli) {
    kv::Character* officer = Config::MyCharacter.get();
    if (!officer || !heli->goCharacterInterractiveCar) return false;
    // One metre to the -x side of the door point and facing +x, so he looks at the door. The
    // height comes from the helicopter's own origin, as the door point may sit higher or lower.
    glm::vec3 at = heli->goCharacterInterractiveCar->transform->position() + glm::vec3(-1.0f, 0.0f, 0.0f);
    at.y = heli->transform->position().y;
    officer->ForcePositionRotation(at, {1, 0, 0});
    Step(2);
    officer->InputInteraction(true);
    // Getting in may take many frames, so poll for the change of control. The 1500-step limit
    // turns a failed entry into a false result instead of an endless loop.
    for (int i = 0; i < 1500 && Config::PlayerControl != PC::Helicopter; ++i) Step(1);
    Step(10);
    return Config::PlayerControl == PC::Helicopter;
  }

  // Down and up each get a step of their own, so a frame sees the key pressed and a later one sees
  // it released. Without the release, G would stay held for the rest of the test.
  void PressEngineKey() {
    ke::Input::SetKeyForTests(ke::KeyCode::G, true);
    Step(1);
    ke::Input::SetKeyForTests(ke::KeyCode::G, false);
    Step(1);
  }

  kv::AirplaneMaps* maps = nullptr;
  kv::ControlManager* hub = nullptr;
  kv::ManageDialog* dialogs = nullptr;
};

// One continuous flight in which each stage starts from the state the last one left, so the order
// matters. The button status is followed throughout: 2 on the ground, 0 in low flight, 3 above 10
// m.
TEST_F(HelicopterPlayTest, StartFlyLandOnThePadAndJumpOut) {
  kv::HelicopterPhysics* heli = AtPad("AirportHelipad");
  ASSERT_NE(heli, nullptr) << "the helipad parks a real helicopter";
  ASSERT_TRUE(heli->LadderPos) << "the police helicopter carries its ladder point";
  ASSERT_TRUE(Board(heli));
  ASSERT_EQ(hub->MyHeli.get(), heli);
  EXPECT_EQ(dialogs->currentStatusInterrractCar, 2) << "on the ground: the get-out button";
  auto* button = hub->ctrlEngineHeli ? hub->ctrlEngineHeli->GetComponent<kv::CtrlButton>() : nullptr;
  ASSERT_TRUE(button && hub->ctrlEngineHeli->GetComponent<kv::HeliEngine>());
  EXPECT_FALSE(button->onOff);

  ASSERT_TRUE(hub->TutoStartHeli);
  EXPECT_TRUE(hub->TutoStartHeli->activeSelf()) << "the start hint on the first take-overs";
  EXPECT_EQ(ke::Prefs::GetInt("tutostart_heli", 0), 1);

  PressEngineKey();
  EXPECT_TRUE(button->onOff) << "the key presses the engine button";
  EXPECT_FALSE(hub->TutoStartHeli->activeSelf());
  EXPECT_EQ(heli->EngineStatus, ES::Engine_START);
  Simulate(1.5f);
  EXPECT_EQ(heli->EngineStatus, ES::Engine_READY);
  // Resting height with the engine ready, the baseline for the climb check below.
  const float pad = heli->transform->position().y;

  ke::Input::SetAxisOverride("Thrust", 1.0f);
  Simulate(4.0f);
  ke::Input::SetAxisOverride("Thrust", 0.0f);
  EXPECT_FALSE(heli->IsOnGround);
  EXPECT_GT(heli->transform->position().y, pad + 15.0f);
  Simulate(2.0f);
  EXPECT_GT(heli->HeightAboveGround(), 10.0f);
  EXPECT_EQ(dialogs->currentStatusInterrractCar, 3) << "above 10 m: the jump-out button";

  // Down again onto the pad.
  ke::Input::SetAxisOverride("Thrust", -0.6f);
  // The fast descent ends at 20 m, leaving height to slow down before contact. Neither descent
  // loop reports a timeout itself; the ASSERT on IsOnGround after them does.
  for (int i = 0; i < 1500 && heli->HeightAboveGround() > 20.0f; ++i) Step(1);
  ke::Input::SetAxisOverride("Thrust", -0.2f);  // eased off for the touchdown
  for (int i = 0; i < 1500 && !heli->IsOnGround; ++i) Step(1);
  ke::Input::SetAxisOverride("Thrust", 0.0f);
  ASSERT_TRUE(heli->IsOnGround);
  EXPECT_FALSE(heli->IsCrashed);
  EXPECT_EQ(heli->EngineStatus, ES::Engine_IDLEGROUND);
  EXPECT_EQ(dialogs->currentStatusInterrractCar, 2);
  ke::RaycastHit hit;
  // The ray starts 1 m above the helicopter's origin and is 5 m long, so it reaches 4 m below it.
  // The mask 1 << 15 admits layer 15 alone, and the collider's name then tells the pad from other
  // ground on that layer.
  ASSERT_TRUE(ke::Physics::Raycast(heli->transform->position() + glm::vec3(0, 1, 0), {0, -1, 0}, hit, 5.0f, 1 << 15));
  EXPECT_EQ(hit.collider->gameObject->name, "Helipad");

  // Up once more, below 10 m no jump-out, above it the officer jumps.
  ke::Input::SetAxisOverride("Thrust", 1.0f);
  // Stops just past 3 m, so that after one more step for the button to update the helicopter is
  // still well under the 10 m limit.
  for (int i = 0; i < 500 && heli->HeightAboveGround() < 3.0f; ++i) Step(1);
  Step(1);
  EXPECT_LT(heli->HeightAboveGround(), 10.0f);
  EXPECT_EQ(dialogs->currentStatusInterrractCar, 0) << "low: no button";
  for (int i = 0; i < 500 && heli->HeightAboveGround() < 40.0f; ++i) Step(1);
  ke::Input::SetAxisOverride("Thrust", 0.0f);
  Step(1);
  ASSERT_EQ(dialogs->currentStatusInterrractCar, 3);
  dialogs->OnCLickJumpOutCar();
  Simulate(1.0f);
  EXPECT_TRUE(heli->IsJumpingOut);
  EXPECT_EQ(Config::PlayerControl, PC::Character);
  EXPECT_FALSE(heli->IsOnGround) << "left in the air, it falls on";
  // Nobody flies it now, so wait for it to hit something. The crash must still register on the
  // helicopter, while the empty LostExplication shows that it did not count as a loss for the
  // player.
  for (int i = 0; i < 1500 && !heli->IsCrashed; ++i) Step(1);
  EXPECT_TRUE(heli->IsCrashed);
  EXPECT_TRUE(maps->LostExplication.empty()) << "the officer was out: the run goes on";
}

TEST_F(HelicopterPlayTest, TheOfficerWalksOverThePadUpToTheDoor) {
  kv::HelicopterPhysics* heli = AtPad("AirportHelipad");
  ASSERT_NE(heli, nullptr);
  kv::Character* officer = Config::MyCharacter.get();
  kv::CameraMove* cam = Config::MyCamera.get();
  ASSERT_TRUE(officer && officer->interaction && cam);
  const glm::vec3 door = heli->goCharacterInterractiveCar->transform->position();
  // Horizontal direction from the helicopter's centre out through the door. With y cleared, the
  // start point lies 20 m beyond the door on that line: a door 2 m from the centre gives a start
  // 22 m out. The door must not be straight above the centre, or there would be no direction to
  // normalize.
  glm::vec3 out = door - heli->transform->position();
  out.y = 0.0f;
  glm::vec3 from = door + glm::normalize(out) * 20.0f;  // off the pad, on the grass
  from.y = heli->transform->position().y + 0.3f;
  const glm::vec3 facing = -glm::normalize(out);
  officer->ForcePositionRotation(from, facing);
  Simulate(3.0f);  // the camera settles behind him
  ke::Input::SetAxisOverride("Vertical", 1.0f);
  // Forward input is held until an interactive object is picked up. If he gets stuck on the way,
  // the loop runs out and the message below prints where he stopped.
  for (int i = 0; i < 1500 && !officer->interaction->currentInteractiveObject; ++i) Step(1);
  ke::Input::SetAxisOverride("Vertical", 0.0f);
  const glm::vec3 at = officer->transform->position();
  EXPECT_TRUE(officer->interaction->currentInteractiveObject)
      << "stopped at " << at.x << "," << at.y << "," << at.z << ", door at " << door.x << "," << door.z;
}

// Control is handed over directly and FailedWater is called by hand, so neither boarding nor a
// real ditching is needed. The same sea collider is checked before the crash, after it and after
// the second take-over, which relies on the sea object surviving the respawn.
TEST_F(HelicopterPlayTest, AWaterCrashTurnsTheSeaIntoATriggerUntilTheNextTakeOver) {
  kv::HelicopterPhysics* heli = AtPad("HarbourHelipad");
  ASSERT_NE(heli, nullptr);
  hub->ChangeControl(PC::Helicopter, false, heli);
  ke::GameObject* sea = ke::GameObject::Find("Sea");
  ASSERT_TRUE(sea);
  auto* water = sea->GetComponent<ke::Collider>();
  ASSERT_TRUE(water);
  EXPECT_FALSE(water->isTrigger) << "solid under a helicopter";
  heli->FailedWater(water);
  EXPECT_TRUE(water->isTrigger);
  EXPECT_EQ(maps->LostExplication, "Your helicopter has crashed in water");

  ASSERT_TRUE(Config::myMissionManager);
  Config::myMissionManager->Respawn(false, false, false);  // the map resets, the officer is back on foot
  Step(2);
  // A different pad from the first, so the second take-over uses another helicopter than the
  // crashed one.
  kv::HelicopterPhysics* next = AtPad("AirportHelipad");
  ASSERT_NE(next, nullptr);
  hub->ChangeControl(PC::Helicopter, false, next);
  EXPECT_FALSE(water->isTrigger) << "the next flight finds the sea solid again";
}

}  // namespace
