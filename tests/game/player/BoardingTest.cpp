// Boarding the first mission's airplane on the shipped play scene: the
// officer starts a short walk from its door, the walk to the seat takes
// seconds, the camera never ends up inside the airplane's body on the way,
// and once aboard he sits inside the cabin, not on top of it.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Engine.h"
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
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehiclePhysics.h"
#include "tests/support/EngineFixture.h"

namespace {

using kv::Config;
using IS = kv::CharacterInteraction::State;

class BoardingTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    Config::ResetForTests();
    ke::Prefs::ResetForTests();
    ke::Log::SetSink([this](bool isError, const std::string& line) {
      if (isError) errors.push_back(line);
    });
  }
  void TearDown() override {
    ke::Log::SetSink(nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ke::Input::ResetForTests();
    kt::EngineTest::TearDown();
    Config::ResetForTests();
  }

  // True when the camera stands inside a vehicle's solid body.
  bool CameraInsideAVehicle() const {
    const glm::vec3 at = Config::MyCamera->transform->position();
    for (ke::Collider* c : ke::Physics::OverlapSphere(at, 0.1f, 1 << 8, ke::QueryTriggerInteraction::Ignore))
      if (!c->isTrigger) return true;
    return false;
  }

  std::vector<std::string> errors;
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

  // Toward the door with the keyboard until the get-in button shows.
  float t = 0.0f;
  for (; t < 10.0f && !(seat->currentInteractiveObject.get() == door && dialogs->GetInCar->activeSelf()); t += 0.02f) {
    glm::vec3 to = door->transform->position() - officer->transform->position();
    glm::vec3 fwd = Config::MyCamera->transform->forward();
    fwd.y = to.y = 0.0f;
    const float a = std::remainder(std::atan2(to.x, to.z) - std::atan2(fwd.x, fwd.z), 2.0f * float(M_PI));
    ke::Input::SetAxisOverride("Vertical", std::cos(std::clamp(a / 0.8f, -2.7f, 2.7f)));
    ke::Input::SetAxisOverride("Horizontal", std::clamp(std::sin(a / 0.8f) / 0.8f, -1.0f, 1.0f));
    Step(1);
  }
  ke::Input::ClearAxisOverride("Vertical");
  ke::Input::ClearAxisOverride("Horizontal");
  ASSERT_LT(t, 5.0f) << "the get-in button takes too long to reach";

  dialogs->OnClickGoSelection(true);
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

}  // namespace
