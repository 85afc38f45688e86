// Boarding the first mission's airplane on the shipped play scene: the
// officer starts a short walk from its door, the walk to the seat takes
// seconds, the camera never ends up inside the airplane's body on the way,
// and once aboard he sits inside the cabin, not on top of it.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/InteractiveObject.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/SelectionUI.h"
#include "game/vehicles/AirplaneSpawnOne.h"
#include "game/vehicles/CarSpawnOne.h"
#include "game/vehicles/HelicopterSpawnOne.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehiclePhysics.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;
using IS = kv::CharacterInteraction::State;

class BoardingTest : public kt::GameTest {
 protected:
  void TearDown() override {
    ke::Input::ResetForTests();
    kt::GameTest::TearDown();
  }

  // True when the camera stands inside a vehicle's solid body.
  bool CameraInsideAVehicle() const {
    const glm::vec3 at = Config::MyCamera->transform->position();
    for (ke::Collider* c : ke::Physics::OverlapSphere(at, 0.1f, 1 << 8, ke::QueryTriggerInteraction::Ignore))
      if (!c->isTrigger) return true;
    return false;
  }

};

TEST_F(BoardingTest, AShortWalkToTheSeatWithTheCameraOutsideAndTheOfficerInTheCabin) {
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
  Simulate(1.5f);
  kv::Character* officer = Config::MyCharacter.get();
  ASSERT_TRUE(officer && officer->interaction);
  kv::CharacterInteraction* seat = officer->interaction.get();
  kv::ManageDialog* dialogs = Config::MyManageDialog.get();
  kv::MissionOne* mission = Config::MyAirplaneMaps->AllMissions.front().get();
  kv::VehiclePhysics* plane = kv::SpawnOne::ModelOf(mission->mySpawn->CurrentVehicle.get());
  ASSERT_TRUE(plane && plane->goCharacterInterractiveCar);
  auto* door = plane->goCharacterInterractiveCar->GetComponent<kv::InteractiveObject>();
  ASSERT_TRUE(door && door->FinalSitPos);
  EXPECT_LT(glm::distance(officer->transform->position(), door->transform->position()), 8.0f)
      << "the officer starts beside the airplane's door";

  // Forward on the keyboard, nothing else, until the get-in button shows: he
  // starts facing the door.
  float t = 0.0f;
  for (; t < 10.0f && !(seat->currentInteractiveObject.get() == door && dialogs->GetInCar->activeSelf()); t += 0.02f) {
    ke::Input::SetAxisOverride("Vertical", 1.0f);
    Step(1);
  }
  ke::Input::ClearAxisOverride("Vertical");
  ke::Input::ClearAxisOverride("Horizontal");
  ASSERT_LT(t, 5.0f) << "the get-in button takes too long to reach";

  dialogs->OnClickGoSelection(true);
  // The vehicle chooser opens on the parked airplane; its go takes it.
  Step(2);
  ASSERT_TRUE(dialogs->mySelection && dialogs->mySelection->isShow);
  dialogs->mySelection->OnClickGo(true);
  float walk = 0.0f;
  int cameraInside = 0;
  for (; walk < 20.0f && seat->state != IS::ContinuouslyInteract; walk += 0.02f) {
    Step(1);
    cameraInside += CameraInsideAVehicle();
  }
  ASSERT_EQ(seat->state, IS::ContinuouslyInteract);
  EXPECT_LT(walk, 4.0f) << "the walk to the seat";
  for (int i = 0; i < 150; ++i) {  // the camera's glide onto the airplane
    Step(1);
    cameraInside += CameraInsideAVehicle();
  }
  EXPECT_EQ(cameraInside, 0) << "frames with the camera inside a vehicle's body";

  // Aboard: the officer's model stands in the seat, inside the fuselage and under the canopy.
  const glm::vec3 feet = plane->transform->InverseTransformPoint(officer->animator->transform->position());
  EXPECT_NEAR(glm::distance(officer->animator->transform->position(), door->FinalSitPos->position()), 0.0f, 0.05f);
  EXPECT_LT(std::fabs(feet.x), 0.5f);
  EXPECT_GE(feet.y, 0.95f) << "not through the floor";
  EXPECT_LE(feet.y + 1.9f, 2.95f) << "his head is under the canopy, not on top of it";
}

// The officer runs at a person's pace, and from the start an airplane, a
// helicopter and a car each wait within half a minute's run.
TEST_F(BoardingTest, AtTheStartAVehicleOfEachKindIsAShortRunAway) {
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
  Simulate(1.0f);
  kv::Character* officer = Config::MyCharacter.get();
  ASSERT_TRUE(officer);
  const float run = 0.75f * officer->CharacterSpeed;  // full stick
  EXPECT_GE(run, 3.0f);
  EXPECT_LE(run, 6.0f);
  const glm::vec3 at = officer->transform->position();
  struct Kind {
    const char* name;
    bool (*is)(kv::SpawnOne*);
  };
  const Kind kinds[] = {
      {"airplane", [](kv::SpawnOne* s) { return dynamic_cast<kv::AirplaneSpawnOne*>(s) != nullptr; }},
      {"helicopter", [](kv::SpawnOne* s) { return dynamic_cast<kv::HelicopterSpawnOne*>(s) != nullptr; }},
      {"car", [](kv::SpawnOne* s) { return dynamic_cast<kv::CarSpawnOne*>(s) != nullptr; }},
  };
  for (const Kind& k : kinds) {
    float nearest = 1e9f;
    for (kv::SpawnOne* spot : ke::FindObjectsOfType<kv::SpawnOne>(true))
      if (k.is(spot)) nearest = std::min(nearest, glm::distance(at, spot->transform->position()));
    EXPECT_LT(nearest / run, 30.0f) << "the nearest " << k.name << " is " << nearest << " m away";
  }
}

}  // namespace
