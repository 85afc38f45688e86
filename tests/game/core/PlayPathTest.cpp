// The play scene's main path on the shipped assets, run headless: the officer
// walks from his start spot to the first mission's parked vehicle with the
// keyboard's axes, the get-in panel offers it, and either the briefing leads
// into the mission or a free-roam ride ends with its coins paid.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/ControlManager.h"
#include "game/player/InteractiveObject.h"
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/SelectionUI.h"
#include "game/ui/Toast.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehicleOne.h"
#include "game/vehicles/VehiclePhysics.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;
using PC = kv::Config::PlayerControlEnum;
using IS = kv::CharacterInteraction::State;

class PlayPathTest : public kt::GameTest {
 protected:
  // Loads the play scene and finds the first mission's parked vehicle.
  void Load() {
    ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
    Simulate(1.5f);  // the spots around the start have parked their vehicles
    officer = Config::MyCharacter.get();
    ASSERT_TRUE(officer && officer->interaction);
    seat = officer->interaction.get();
    dialogs = Config::MyManageDialog.get();
    ASSERT_TRUE(dialogs);
    kv::AirplaneMaps* maps = Config::MyAirplaneMaps.get();
    ASSERT_TRUE(maps && !maps->AllMissions.empty());
    mission = maps->AllMissions.front().get();
    ASSERT_TRUE(mission && mission->mySpawn && mission->mySpawn->CurrentVehicle);
    vehicle = kv::SpawnOne::ModelOf(mission->mySpawn->CurrentVehicle.get());
    ASSERT_TRUE(vehicle && vehicle->goCharacterInterractiveCar);
    enterable = vehicle->goCharacterInterractiveCar->GetComponent<kv::InteractiveObject>();
    ASSERT_TRUE(enterable) << "the parked vehicle carries no enterable object";
  }

  // Steers with the keyboard's axes, relative to the camera as the player
  // does, until the vehicle is offered; false when it never is.
  bool WalkToTheOffer(float maxSeconds) {
    const glm::vec3 goal = enterable->transform->position();
    for (float t = 0.0f; t < maxSeconds; t += 0.02f) {
      if (seat->currentInteractiveObject.get() == enterable && dialogs->GetInCar && dialogs->GetInCar->activeSelf())
        break;
      kv::CameraMove* cam = Config::MyCamera.get();
      glm::vec3 fwd = cam ? cam->transform->forward() : glm::vec3(0, 0, 1);
      glm::vec3 to = goal - officer->transform->position();
      fwd.y = to.y = 0.0f;
      // Headings measured from +z toward +x; the officer turns by 0.8 of the stick's angle.
      float a = std::atan2(to.x, to.z) - std::atan2(fwd.x, fwd.z);
      a = std::remainder(a, 2.0f * float(M_PI));
      const float phi = std::clamp(a / 0.8f, -2.7f, 2.7f);
      ke::Input::SetAxisOverride("Vertical", std::cos(phi));
      ke::Input::SetAxisOverride("Horizontal", std::clamp(std::sin(phi) / 0.8f, -1.0f, 1.0f));
      Step(1);
    }
    ke::Input::ClearAxisOverride("Vertical");
    ke::Input::ClearAxisOverride("Horizontal");
    Step(1);
    return seat->currentInteractiveObject.get() == enterable;
  }

  // The panel button under `panel` that calls OnClickGoSelection(isMission).
  static ke::Button* Choice(ke::GameObject* panel, bool isMission) {
    if (!panel) return nullptr;
    for (ke::Button* b : panel->GetComponentsInChildren<ke::Button>(true))
      for (const ke::PersistentCall& c : b->onClick.calls)
        if (c.methodName == "OnClickGoSelection" && std::get_if<bool>(&c.arg) &&
            *std::get_if<bool>(&c.arg) == isMission)
          return b;
    return nullptr;
  }

  static bool Shown(const ke::Ref<ke::GameObject>& go) { return go && go->activeInHierarchy(); }

  // The get-in choice opens the vehicle chooser on the parked vehicle; its go
  // button takes the selected (first) row.
  void ConfirmTheChooser() {
    ASSERT_EQ(Config::Step, 12) << "the chooser is open";
    kv::SelectionUI* chooser = dialogs->mySelection.get();
    ASSERT_TRUE(chooser && chooser->isShow);
    ASSERT_TRUE(Shown(dialogs->CanvasSelection));
    Step(2);  // the first row is selected a frame after the rows are built
    ASSERT_FALSE(chooser->VehicleListSorted.empty());
    EXPECT_EQ(chooser->CurrentVehicleValid.get(), chooser->VehicleListSorted.front().get());
    EXPECT_EQ(kv::SpawnOne::ModelOf(mission->mySpawn->CurrentVehicle.get()), vehicle) << "row 0 is the parked vehicle";
    ke::Button* go = nullptr;
    for (ke::Button* b : dialogs->CanvasSelection->GetComponentsInChildren<ke::Button>(true))
      for (const ke::PersistentCall& c : b->onClick.calls)
        if (c.methodName == "OnClickGo" && std::get_if<bool>(&c.arg) && *std::get_if<bool>(&c.arg)) go = b;
    ASSERT_TRUE(go);
    go->onClick.Invoke();
    EXPECT_EQ(Config::Step, 5);
    EXPECT_FALSE(Shown(dialogs->CanvasSelection));
  }

  kv::Character* officer = nullptr;
  kv::CharacterInteraction* seat = nullptr;
  kv::ManageDialog* dialogs = nullptr;
  kv::MissionOne* mission = nullptr;
  kv::VehiclePhysics* vehicle = nullptr;
  kv::InteractiveObject* enterable = nullptr;
};

TEST_F(PlayPathTest, WalkingToTheFirstMissionsVehicleLeadsThroughTheBriefingIntoTheMission) {
  Load();
  ASSERT_TRUE(WalkToTheOffer(40.0f)) << "the parked vehicle is never offered";
  EXPECT_EQ(Config::Step, 1) << "walking was the first input";
  EXPECT_EQ(seat->panelStatus, 1);
  ASSERT_TRUE(Shown(dialogs->GetInCar));
  // A fresh install offers the first mission alone.
  EXPECT_TRUE(Shown(dialogs->GetInCarMission));
  EXPECT_FALSE(Shown(dialogs->GetInCarFreeflight));
  ke::Button* go = Choice(dialogs->GetInCarMission.get(), true);
  ASSERT_TRUE(go);
  go->onClick.Invoke();
  ConfirmTheChooser();

  for (int i = 0; i < 1500 && seat->state != IS::ContinuouslyInteract; ++i) Step(1);
  ASSERT_EQ(seat->state, IS::ContinuouslyInteract);
  EXPECT_NE(Config::PlayerControl, PC::Character);
  EXPECT_EQ(Config::Step, 8) << "the briefing is loading";
  EXPECT_EQ(Config::MyAirplaneMaps->CurrentMission.get(), mission);

  auto briefing = ke::FindObjectsOfType<kv::LoadingMissionGui>(true);
  ASSERT_FALSE(briefing.empty());
  kv::LoadingMissionGui* gui = briefing.front();
  Simulate(0.9f);  // shown 0.8 s after the get-in
  ASSERT_TRUE(gui->txtMissionName && gui->txtMissionDesc);
  EXPECT_TRUE(gui->txtMissionName->gameObject->activeInHierarchy());
  EXPECT_EQ(gui->txtMissionName->text, "MISSION #1");
  EXPECT_EQ(gui->txtMissionDesc->text, mission->Desc);
  EXPECT_EQ(gui->textCoinsPrice->text, "x" + std::to_string(mission->CashPrice));

  for (int i = 0; i < 600 && !(gui->BtGo && gui->BtGo->activeSelf()); ++i) Step(1);
  ASSERT_TRUE(gui->BtGo && gui->BtGo->activeInHierarchy()) << "the go button never shows";
  ke::Button* launch = gui->BtGo->GetComponent<ke::Button>();
  ASSERT_TRUE(launch);
  launch->onClick.Invoke();
  EXPECT_EQ(Config::MissionStep, 1);
  EXPECT_EQ(Config::Step, 5);
}

TEST_F(PlayPathTest, AFreeRoamRideEndsWithItsCoinsPaid) {
  ke::Prefs::SetInt("mission_1", 1);  // the first mission played: free roam is offered too
  Load();
  ASSERT_TRUE(WalkToTheOffer(40.0f));
  ASSERT_TRUE(Shown(dialogs->GetInCarMissionFreeflight));
  ke::Button* roam = Choice(dialogs->GetInCarMissionFreeflight.get(), false);
  ASSERT_TRUE(roam);
  const int coinsBefore = Config::COINS;
  roam->onClick.Invoke();
  ConfirmTheChooser();

  for (int i = 0; i < 1500 && seat->state != IS::ContinuouslyInteract; ++i) Step(1);
  ASSERT_EQ(seat->state, IS::ContinuouslyInteract);
  EXPECT_NE(Config::PlayerControl, PC::Character);
  EXPECT_EQ(Config::MissionStep, 0);
  kv::AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  EXPECT_GE(maps->FreeflightVehicleDistance, 0.0f) << "the free-roam distance counts";

  // The ride: the vehicle pushed along the ground at 25 m/s for 15 s.
  ke::Rigidbody* rb = vehicle->GetComponent<ke::Rigidbody>();
  ASSERT_TRUE(rb);
  const glm::vec3 f = vehicle->transform->forward();
  const glm::vec3 dir = glm::normalize(glm::vec3(f.x, 0.0f, f.z));
  const glm::vec3 start = vehicle->transform->position();
  for (int i = 0; i < 750; ++i) {
    rb->SetVelocity(dir * 25.0f + glm::vec3(0.0f, rb->velocity().y, 0.0f));
    Step(1);
  }
  rb->SetVelocity(glm::vec3(0.0f));
  Step(5);
  EXPECT_GT(glm::distance(vehicle->transform->position(), start), 200.0f);
  ASSERT_GE(maps->FreeflightVehicleDistance, 1.0f);
  const int expected = int(std::floor(maps->FreeflightVehicleDistance * float(maps->FreeflightCashPrice)));

  dialogs->OnClickGetOutCar();
  Step(2);
  EXPECT_EQ(Config::PlayerControl, PC::Character);
  EXPECT_EQ(seat->state, IS::Move);
  Simulate(1.2f);  // paid 1 s after getting out
  EXPECT_NEAR(Config::COINS - coinsBefore, expected, 2);
  EXPECT_EQ(ke::Prefs::GetInt("coins", 0), Config::COINS);
  bool toast = false;
  for (kv::Toast* t : ke::FindObjectsOfType<kv::Toast>(true))
    if (t->toastText && t->toastText->text.find("COINS") != std::string::npos) toast = true;
  EXPECT_TRUE(toast) << "a toast tells the sum";
}

}  // namespace
