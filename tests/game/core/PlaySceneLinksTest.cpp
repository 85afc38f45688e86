// The shipped play scene's classes reaching each other: the map controller
// and the officer's body object, the markers and the camera's target, the
// camera and the airplane or the officer's paraglider pivot, a police call
// ended by a control switch and the dialog manager, the briefing's caption,
// the control template's engine tool and start hint, the map's shared
// refusal sound. Any error
// logged fails the test.
#include <cmath>
#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/missions/OnePoliceMission.h"
#include "game/missions/PoliceMissionManager.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/ControlManager.h"
#include "game/player/InteractiveObject.h"
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/AircraftPhysics.h"
#include "game/vehicles/CarPhysics.h"
#include "game/vehicles/Engine.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehiclePhysics.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;
using PC = kv::Config::PlayerControlEnum;

class PlaySceneLinksTest : public kt::GameTest {
 protected:
  // A fatal failure here keeps the test body from running, so the tests use these five pointers
  // without checking them again. The fixture only borrows them from Config's references and never
  // deletes them.
  void SetUp() override {
    kt::GameTest::SetUp();
    ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
    Simulate(1.5f);  // the spots around the start have parked their vehicles
    maps = Config::MyAirplaneMaps.get();
    officer = Config::MyCharacter.get();
    cam = Config::MyCamera.get();
    hub = Config::MyControl.get();
    dialogs = Config::MyManageDialog.get();
    ASSERT_TRUE(maps && officer && cam && hub && dialogs);
    ASSERT_NE(officer->gameObject, Config::MyCharacterGO.get()) << "the officer's parts live below his root";
  }
  // The axis override is global Input state and would outlive a failed assertion, so it is cleared
  // here and not at the end of the test that sets it.
  void TearDown() override {
    ke::Input::ClearAxisOverride("Vertical");
    kt::GameTest::TearDown();
  }

  // A parked vehicle of the scene's spots, as the player would find it.
  template <class T>
  T* Parked(bool (*want)(T*) = nullptr) {
    // Takes the first match in AllSpawn order. Spots without a parked vehicle are skipped and the
    // cast drops models of another type. A null want accepts any T, and null comes back when
    // nothing fits, so callers must check.
    for (auto& ref : maps->AllSpawn) {
      kv::SpawnOne* spot = ref.get();
      if (!spot || !spot->CurrentVehicle) continue;
      if (auto* v = dynamic_cast<T*>(kv::SpawnOne::ModelOf(spot->CurrentVehicle.get())))
        if (!want || want(v)) return v;
    }
    return nullptr;
  }

  kv::AirplaneMaps* maps = nullptr;
  kv::Character* officer = nullptr;
  kv::CameraMove* cam = nullptr;
  kv::ControlManager* hub = nullptr;
  kv::ManageDialog* dialogs = nullptr;
};

TEST_F(PlaySceneLinksTest, MapResetRestoresTheOfficersDragAndALaunchClearsHisReach) {
  officer->DragGliderCurrent = 0.0f;
  officer->GLIDER_FALLMAXSPEED_FALLDRAG_CURRENT = glm::vec2(9.0f);
  maps->ResetMap();
  EXPECT_FLOAT_EQ(officer->DragGliderCurrent, 3.5f) << "the paraglider opens with its default drag";
  EXPECT_EQ(officer->GLIDER_FALLMAXSPEED_FALLDRAG_CURRENT, officer->GLIDER_FALLMAXSPEED_FALLDRAG);

  kv::MissionOne* mission = maps->AllMissions.front().get();
  ASSERT_TRUE(mission && mission->mySpawn && mission->mySpawn->CurrentVehicle);
  kv::VehiclePhysics* vehicle = kv::SpawnOne::ModelOf(mission->mySpawn->CurrentVehicle.get());
  ASSERT_TRUE(vehicle && vehicle->goCharacterInterractiveCar);
  auto* enterable = vehicle->goCharacterInterractiveCar->GetComponent<kv::InteractiveObject>();
  ASSERT_NE(enterable, nullptr);
  kv::CharacterInteraction* reach = officer->interaction.get();
  ASSERT_NE(reach, nullptr);
  // The object is put in reach by hand, since the officer has not walked up to it; otherwise the
  // list could be empty already and the last check would prove nothing.
  reach->availableInteractiveObjects.push_back(enterable);
  maps->isChooseMission = true;
  maps->GetInVehicle(mission);
  EXPECT_EQ(Config::Step, 8);
  EXPECT_TRUE(reach->availableInteractiveObjects.empty());
}

TEST_F(PlaySceneLinksTest, TheBriefingCaptionWritesEachPhaseBeforeAdvancing) {
  kv::LoadingMissionGui* briefing = dialogs->myLoadingGui.get();
  ASSERT_TRUE(briefing && briefing->Loading);
  briefing->Loading->text = "as laid out";
  maps->isChooseMission = true;
  maps->GetInVehicle(maps->AllMissions.front().get());
  // The briefing comes up 0.8 s after the get-in, so 0.81 s in steps of 0.01 s lands just past its
  // start. With the extra 0.1 s the samples fall near 0.1, 0.3, 0.5, 0.7 and 0.9 s of its run,
  // away from the phase edges.
  Simulate(0.81f, 0.01f);
  ASSERT_TRUE(briefing->enabled());
  const char* expected[] = {"as laid out", "LOADING", "LOADING.", "LOADING..", "LOADING..."};
  Simulate(0.1f, 0.01f);  // the middle of each 0.2 s phase
  for (const char* caption : expected) {
    EXPECT_EQ(briefing->Loading->text, caption);
    Simulate(0.2f, 0.01f);
  }
}

TEST_F(PlaySceneLinksTest, MarkerDistancesAreMeasuredFromTheCamerasTarget) {
  ASSERT_TRUE(cam->target);
  int measured = 0;
  for (auto& ref : maps->AllMissions) {
    kv::MissionOne* m = ref.get();
    // Distances are compared just for missions whose spot is in the visible state; the count at
    // the end keeps the test from passing when there are none.
    if (!m || !m->mySpawn || m->mySpawn->Step != kv::SpawnOne::kVisible) continue;
    const glm::vec3 at = m->transform->position();
    const float fromTarget = glm::length(cam->target->position() - at);
    const float fromCamera = glm::length(cam->transform->position() - at);
    // The gap of 0.5 is ten times the tolerance below, so a distance measured from the camera
    // cannot pass for one measured from the target.
    ASSERT_GT(std::fabs(fromTarget - fromCamera), 0.5f) << "the camera must sit apart from its target here";
    EXPECT_NEAR(m->RealtimeDistance, fromTarget, 0.05f) << m->gameObject->name;
    ++measured;
  }
  EXPECT_GT(measured, 0) << "no mission marker shows its distance near the start";
}

TEST_F(PlaySceneLinksTest, CameraPullsBackWithTheAirplanesPitchInput) {
  kv::AircraftPhysics* plane = Parked<kv::AircraftPhysics>();
  ASSERT_NE(plane, nullptr);
  hub->ChangeControl(PC::Airplane, false, plane);
  Config::Step = 1;
  // Three seconds without input give the baseline. With a goalDistance of 10 the pull-back must
  // stay under 0.5 here, and under full input it must end above 1 and at most at 3.
  Simulate(3.0f);
  EXPECT_LT(cam->currentDist, 0.05f * cam->goalDistance) << "no pull-back without pitch input";
  ke::Input::SetAxisOverride("Vertical", 1.0f);
  Simulate(4.0f);
  ASSERT_GT(std::fabs(plane->Pitch), 0.5f) << "the input reaches the airplane";
  EXPECT_GT(cam->currentDist, 0.1f * cam->goalDistance);
  EXPECT_LE(cam->currentDist, 0.3f * cam->goalDistance + 1e-3f);
}

TEST_F(PlaySceneLinksTest, GlidingCameraHeightFollowsTheParagliderPivot) {
  ASSERT_TRUE(officer->ParagliderPivot);
  const float pivot = officer->ParagliderPivot->localPosition().y;
  ASSERT_GT(std::fabs(0.8f * pivot - cam->CHAR_VectorUP), 0.01f) << "the pivot must differ from the walking height";
  // Argument 2 selects the gliding view, whose height is 0.8 of the pivot's local height: a pivot
  // at 2.5 would give 2. Without the guard above, the walking height could satisfy the check too.
  cam->ChangeCameraCharacterPos(2);
  EXPECT_FLOAT_EQ(cam->goalVectorUP, 0.8f * pivot);
}

TEST_F(PlaySceneLinksTest, TakingAnotherVehicleEndsThePoliceCallAndItsPanelStatus) {
  // The scene ships no police-call manager yet: one call with a far goal.
  auto* police = Make("Police")->AddComponent<kv::PoliceMissionManager>();
  auto* call = Make("Call")->AddComponent<kv::OnePoliceMission>();
  call->Type = Config::PoliceMissionType::GoA;
  ke::GameObject* goal = Make("Goal");
  // The goal lies 2000 units from the camera along x, so that arriving there does not end the call
  // before the control switch does.
  goal->transform->SetPosition(cam->transform->position() + glm::vec3(2000.0f, 0.0f, 0.0f));
  call->AllSpawn.push_back(goal);
  police->LaunchMission(call);
  ASSERT_TRUE(dialogs->PoliceMissionUI);
  EXPECT_TRUE(dialogs->PoliceMissionUI->activeSelf()) << "the offer starts the police mode";
  // Sets a panel status first, so the -1 at the end shows a reset and not just an untouched field.
  dialogs->GetInOutCarUI(1);

  kv::VehiclePhysics* car = Parked<kv::CarPhysics>();
  ASSERT_NE(car, nullptr);
  hub->ChangeControl(PC::Car, false, car);
  // No frame is stepped after the switch: ChangeControl itself must drop the call, hide its panel
  // and reset the status before it returns.
  EXPECT_FALSE(police->CurrentMission);
  EXPECT_FALSE(dialogs->PoliceMissionUI->activeSelf());
  EXPECT_EQ(dialogs->currentStatusInterrractCar, -1);
}

TEST_F(PlaySceneLinksTest, TheAirplaneControlsShowTheEngineToolAndTheStartHint) {
  ASSERT_TRUE(hub->myEngineTool && hub->TutoStart);
  kv::AircraftPhysics* plane = Parked<kv::AircraftPhysics>();
  ASSERT_NE(plane, nullptr);
  hub->ChangeControl(PC::Airplane, false, plane);
  Step(2);
  EXPECT_TRUE(hub->myEngineTool->activeInHierarchy());
  ke::Transform* start = hub->myEngineTool->transform->Find("goBTStart");
  ke::Transform* stop = hub->myEngineTool->transform->Find("goBTStop");
  ASSERT_TRUE(start && stop && hub->myEngineTool->transform->Find("rectAiguille"));
  // The buttons mirror the engine: the shipped airplane is handed over running.
  ASSERT_TRUE(plane->GetEngineOn());
  EXPECT_TRUE(stop->gameObject->activeInHierarchy());
  EXPECT_FALSE(start->gameObject->activeSelf());
  // The swap is checked without a step, so the stop handler must update both buttons at once. The
  // hidden button is tested with activeSelf, since activeInHierarchy would also be false if just a
  // parent were hidden.
  plane->MyEngine->OnClickStopEngine(true);
  EXPECT_TRUE(start->gameObject->activeInHierarchy());
  EXPECT_FALSE(stop->gameObject->activeSelf());
  EXPECT_TRUE(hub->TutoStart->activeInHierarchy()) << "a first flight shows the start hint";
}

TEST_F(PlaySceneLinksTest, AWaterLanderRefusesTheGearWithTheSharedSound) {
  ASSERT_TRUE(maps->audioKO && maps->audioKO->clip);
  EXPECT_TRUE(maps->audioOK && maps->audioHit && maps->audioCameraSlow);
  auto waterLander = [](kv::AircraftPhysics* a) { return a->hasWaterLanding; };
  // The unary plus turns the captureless lambda into the plain function pointer that Parked takes.
  kv::AircraftPhysics* seaplane = Parked<kv::AircraftPhysics>(+waterLander);
  if (!seaplane) {
    // None parked near the start: the shipped seaplane as its spot creates it.
    ke::GameObject* go = ke::Instantiate("vehicles/AirplaneSeaplane");
    ASSERT_NE(go, nullptr);
    seaplane = go->GetComponentInChildren<kv::AircraftPhysics>();
  }
  ASSERT_TRUE(seaplane && seaplane->hasWaterLanding);
  // The test asks for the opposite of the present gear state, so a refusal shows as an unchanged
  // flag whichever way the gear starts.
  const bool gear = seaplane->GearON;
  seaplane->GearOnOff(!gear);
  EXPECT_EQ(seaplane->GearON, gear);
  EXPECT_TRUE(maps->audioKO->isPlaying());
}

}  // namespace
