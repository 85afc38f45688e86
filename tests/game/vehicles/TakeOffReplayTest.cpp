// The first mission's take-off on the shipped play scene, replayed headless
// as a new player plays it: walk to the airplane, MISSION, GO, drag the
// throttle slider to the top. Either the airplane answers the stick for
// three minutes after lift-off, with the heads-up speed following it, or the
// ride ends and the log says why; the run never sits still without a word.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/ControlManager.h"
#include "game/player/CtrlThrottle.h"
#include "game/player/InteractiveObject.h"
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/SelectionUI.h"
#include "game/vehicles/AircraftPhysics.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/ToolSpeed.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;
using IS = kv::CharacterInteraction::State;
using Status = kv::AircraftPhysics::StatusEnum;

class TakeOffReplayTest : public kt::GameTest {
 protected:
  void TearDown() override {
    ke::Input::ResetForTests();
    kt::GameTest::TearDown();
  }

  // Walks to the first mission's airplane, launches the mission and drags
  // the throttle to the top; the airplane then waits on the ground.
  void LaunchAndOpenTheThrottle() {
    ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
    Simulate(1.5f);
    kv::Character* officer = Config::MyCharacter.get();
    ASSERT_TRUE(officer && officer->interaction);
    kv::CharacterInteraction* seat = officer->interaction.get();
    kv::ManageDialog* dialogs = Config::MyManageDialog.get();
    kv::MissionOne* mission = Config::MyAirplaneMaps->AllMissions.front().get();
    plane = dynamic_cast<kv::AircraftPhysics*>(kv::SpawnOne::ModelOf(mission->mySpawn->CurrentVehicle.get()));
    ASSERT_TRUE(plane && plane->goCharacterInterractiveCar);
    auto* enterable = plane->goCharacterInterractiveCar->GetComponent<kv::InteractiveObject>();
    const glm::vec3 goal = enterable->transform->position();
    float walked = 0.0f;
    for (; walked < 30.0f; walked += 0.02f) {
      if (seat->currentInteractiveObject.get() == enterable && dialogs->GetInCar->activeSelf()) break;
      kv::CameraMove* cam = Config::MyCamera.get();
      glm::vec3 fwd = cam ? cam->transform->forward() : glm::vec3(0, 0, 1);
      glm::vec3 to = goal - officer->transform->position();
      fwd.y = to.y = 0.0f;
      const float a = std::remainder(std::atan2(to.x, to.z) - std::atan2(fwd.x, fwd.z), 2.0f * float(M_PI));
      const float phi = std::clamp(a / 0.8f, -2.7f, 2.7f);
      ke::Input::SetAxisOverride("Vertical", std::cos(phi));
      ke::Input::SetAxisOverride("Horizontal", std::clamp(std::sin(phi) / 0.8f, -1.0f, 1.0f));
      Step(1);
    }
    Sticks(0.0f, 0.0f);
    Step(1);
    ASSERT_LT(walked, 15.0f) << "the first airplane is a short walk from the start";
    ke::Button* go = nullptr;
    for (ke::Button* b : dialogs->GetInCarMission->GetComponentsInChildren<ke::Button>(true))
      for (const ke::PersistentCall& c : b->onClick.calls)
        if (c.methodName == "OnClickGoSelection") go = b;
    ASSERT_TRUE(go);
    go->onClick.Invoke();
    // The vehicle chooser opens on the parked airplane; its go takes it.
    Step(2);
    ASSERT_TRUE(dialogs->mySelection && dialogs->mySelection->isShow);
    dialogs->mySelection->OnClickGo(true);
    for (int i = 0; i < 1500 && seat->state != IS::ContinuouslyInteract; ++i) Step(1);
    ASSERT_EQ(seat->state, IS::ContinuouslyInteract);
    auto briefing = ke::FindObjectsOfType<kv::LoadingMissionGui>(true);
    ASSERT_FALSE(briefing.empty());
    kv::LoadingMissionGui* gui = briefing.front();
    for (int i = 0; i < 600 && !(gui->BtGo && gui->BtGo->activeSelf()); ++i) Step(1);
    ASSERT_TRUE(gui->BtGo && gui->BtGo->activeInHierarchy());
    gui->BtGo->GetComponent<ke::Button>()->onClick.Invoke();
    Step(5);
    ASSERT_EQ(Config::Step, 5);

    kv::CtrlThrottle* throttle = Config::MyControl->ctrlThrottle.get();
    ASSERT_TRUE(throttle && throttle->isActiveAndEnabled()) << "the airplane's throttle is on screen";
    ke::PointerEventData e;
    e.position = glm::vec2(0.0f, throttle->zeroPositionY);
    throttle->OnPointerDown(e);
    for (int i = 1; i <= 10; ++i) {  // dragged past the top of the slider
      e.position.y = throttle->zeroPositionY + throttle->positiveSizeY * 0.12f * float(i);
      throttle->OnDrag(e);
      Step(1);
    }
    throttle->OnPointerUp(e);
    ASSERT_FLOAT_EQ(throttle->positionY, 1.0f);
  }

  void Sticks(float vertical, float horizontal) {
    ke::Input::SetAxisOverride("Vertical", vertical);
    ke::Input::SetAxisOverride("Horizontal", horizontal);
  }

  int LostLines() const {
    int n = 0;
    for (const std::string& l : lines) n += l.rfind("mission lost: ", 0) == 0;
    return n;
  }
  int HudSpeed() const { return std::stoi(Config::MyManageDialog->SpeedText->text); }
  float Heading() const { return plane->transform->eulerAngles().y; }

  kv::AircraftPhysics* plane = nullptr;
};

TEST_F(TakeOffReplayTest, WithTheThrottleAloneTheRideEitherGoesOnOrEndsWithItsReason) {
  LaunchAndOpenTheThrottle();
  glm::vec3 last = plane->transform->position();
  for (int second = 0; second < 240; ++second) {
    Simulate(1.0f);
    const glm::vec3 now = plane->transform->position();
    if (Config::Step == 6) break;
    ASSERT_EQ(Config::Step, 1) << "at " << second << " s";
    if (second > 10) {
      ASSERT_GT(glm::distance(now, last), 1.0f) << "the airplane stands still at " << second << " s";
    }
    last = now;
  }
  if (Config::Step == 6) {
    ASSERT_EQ(LostLines(), 1);
    for (const std::string& l : lines) {
      if (l.rfind("mission lost: ", 0) == 0) {
        EXPECT_GT(l.size(), 20u) << l;
      }
    }
    EXPECT_TRUE(plane->IsCrashed);
    Simulate(6.0f);  // the wreck comes to rest and the readout with it
    EXPECT_LT(HudSpeed(), 10) << "the heads-up speed stays at the crash speed";
  } else {
    EXPECT_EQ(LostLines(), 0);
  }
}

TEST_F(TakeOffReplayTest, AfterLiftOffTheStickAnswersForThreeMinutesAndTheHudSpeedFollows) {
  LaunchAndOpenTheThrottle();
  // Pull back once the take-off speed is reached.
  for (int i = 0; i < 3000 && plane->Status != Status::Fly; ++i) {
    Sticks(plane->Speed >= plane->GROUND_TAKEOFF_SPEED ? -1.0f : 0.0f, 0.0f);
    Step(1);
  }
  ASSERT_EQ(plane->Status, Status::Fly) << "the airplane never lifts off";
  for (int i = 0; i < 1500 && plane->transform->position().y < 150.0f; ++i) Step(1);
  Sticks(0.0f, 0.0f);
  ASSERT_GE(plane->transform->position().y, 150.0f);

  // Three minutes: bank right for 4 s, level for 6 s; the heading turns
  // during each bank. Half-way the throttle goes back to a third.
  int turns = 0;
  for (int leg = 0; leg < 18; ++leg) {
    SCOPED_TRACE(leg);
    if (leg == 9) {
      Config::MyControl->ctrlThrottle->positionY = 0.3f;
      Simulate(0.1f);
    }
    const float before = Heading();
    Sticks(0.0f, 1.0f);
    Simulate(4.0f);
    const float turned = std::fabs(std::remainder(Heading() - before, 360.0f));
    turns += turned > 30.0f;
    Sticks(0.0f, 0.0f);
    // Hold height: a touch of stick toward the 150 m line.
    for (int i = 0; i < 300; ++i) {
      Sticks(plane->transform->position().y < 150.0f ? -0.4f : 0.2f, 0.0f);
      Step(1);
    }
    Sticks(0.0f, 0.0f);
    ASSERT_EQ(Config::Step, 1) << "the ride ended";
    ASSERT_EQ(plane->Status, Status::Fly);
    const float shown = plane->Speed * plane->coefRealVitesse;
    EXPECT_NEAR(HudSpeed(), shown, 0.05f * shown + 2.0f) << "the heads-up speed lags the airplane";
  }
  EXPECT_EQ(turns, 18) << "every bank turns the airplane";
  EXPECT_LT(HudSpeed(), 80) << "the heads-up speed comes down with the throttle";
  EXPECT_EQ(LostLines(), 0);
}

}  // namespace
