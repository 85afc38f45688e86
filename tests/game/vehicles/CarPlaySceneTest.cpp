// The police car on the shipped play scene: the officer gets into the car
// parked at the nearest car spot, drives it off by keyboard, and the get-out
// button follows the speed with its 27/33 km/h hysteresis.
#include <gtest/gtest.h>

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
#include "game/core/Config.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/player/InteractionCar.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/CarController.h"
#include "game/vehicles/CarPhysics.h"
#include "game/vehicles/CarSpawnOne.h"
#include "tests/support/EngineFixture.h"

namespace {

using kv::Config;

// Each test loads the shipped scene itself, so this fixture only clears shared state and watches
// the log: every error line written between SetUp and TearDown is kept in errors, and one such
// line fails the test even if its own checks passed.
class CarPlaySceneTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    // Config and Prefs hold static state that outlives a test; without the resets, control mode or
    // saved settings from an earlier test would decide how the scene starts.
    Config::ResetForTests();
    ke::Prefs::ResetForTests();
    ke::Log::SetSink([this](bool isError, const std::string& line) {
      if (isError) errors.push_back(line);
    });
  }
  void TearDown() override {
    // The sink captures this, so it has to go before the fixture is destroyed; a later log line
    // would otherwise write into a dead object.
    ke::Log::SetSink(nullptr);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ke::Input::ResetForTests();
    kt::EngineTest::TearDown();
    Config::ResetForTests();
  }

  // Seats the officer in the car of the car spot nearest to him.
  kv::CarPhysics* BoardNearestCar() {
    kv::Character* officer = Config::MyCharacter.get();
    if (!officer) return nullptr;
    kv::CarPhysics* best = nullptr;
    float nearest = 1e9f;
    for (kv::CarSpawnOne* spot : ke::FindObjectsOfType<kv::CarSpawnOne>()) {
      // A spot that holds something other than a car gives null here and is skipped below, so it
      // cannot win by being nearest.
      auto* car = dynamic_cast<kv::CarPhysics*>(kv::SpawnOne::ModelOf(spot->CurrentVehicle.get()));
      const float d = glm::distance(officer->transform->position(), spot->transform->position());
      if (car && d < nearest) {
        nearest = d;
        best = car;
      }
    }
    if (!best || !best->goCharacterInterractiveCar) return nullptr;
    auto* io = best->goCharacterInterractiveCar->GetComponent<kv::InteractionCar>();
    if (!io) return nullptr;
    officer->ForceCharacterPos(io);
    // Getting in takes a while, so this waits up to 300 steps, 6 s at 0.02 s each. The car is
    // returned even if the wait runs out; a caller that depends on being seated has to check
    // PlayerControl.
    for (int i = 0; i < 300 && Config::PlayerControl != Config::PlayerControlEnum::Car; ++i) Step(1);
    return best;
  }

  std::vector<std::string> errors;
};

TEST_F(CarPlaySceneTest, EveryCarSpotParksThePoliceCarOnItsController) {
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
  Simulate(1.0f);
  int cars = 0;
  for (kv::CarSpawnOne* spot : ke::FindObjectsOfType<kv::CarSpawnOne>()) {
    auto* car = dynamic_cast<kv::CarPhysics*>(kv::SpawnOne::ModelOf(spot->CurrentVehicle.get()));
    ASSERT_TRUE(car) << spot->gameObject->name;
    ASSERT_TRUE(car->thisController) << spot->gameObject->name;
    EXPECT_FALSE(car->thisController->enabled()) << "parked: the controller is off";
    EXPECT_TRUE(car->thisController->body()->isKinematic);
    ++cars;
  }
  // Without this check a scene with no car spots would pass, since the loop body would never run.
  EXPECT_GE(cars, 1);
}

TEST_F(CarPlaySceneTest, TheOfficerGetsInAndDrivesOffByKeyboard) {
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
  Simulate(1.0f);
  kv::CarPhysics* car = BoardNearestCar();
  ASSERT_TRUE(car);
  ASSERT_EQ(Config::PlayerControl, Config::PlayerControlEnum::Car);
  EXPECT_EQ(Config::MyControl->MyCar.get(), car);
  kv::CarController* c = car->thisController.get();
  EXPECT_FALSE(c->body()->isKinematic);
  Simulate(1.5f);
  EXPECT_TRUE(c->engineRunning) << "the engine starts a second after taking the car";
  kv::ManageDialog* dialogs = Config::MyManageDialog.get();
  ASSERT_TRUE(dialogs && dialogs->GetOutCar);
  EXPECT_TRUE(dialogs->GetOutCar->activeSelf()) << "standing: the get-out button shows";

  const glm::vec3 from = car->transform->position();
  float t = 0.0f;
  // Speed is in m/s, hence the 3.6. The loop runs to 20 s although 12 s is the limit checked
  // below, so a slow car reports its real time.
  for (; t < 20.0f && car->Speed * 3.6f < 40.0f; t += 0.02f) {
    ke::Input::SetAxisOverride("Vertical", 1.0f);
    Step(1);
  }
  EXPECT_LT(t, 12.0f) << "40 km/h on the keyboard";
  EXPECT_GT(glm::distance(from, car->transform->position()), 20.0f);
  EXPECT_FALSE(dialogs->GetOutCar->activeSelf()) << "driving: no get-out button";

  // The override stays in force until it is replaced or cleared, so setting it once brakes through
  // the whole loop.
  ke::Input::SetAxisOverride("Vertical", -1.0f);
  for (t = 0.0f; t < 10.0f && car->Speed > 0.5f; t += 0.02f) Step(1);
  ke::Input::ClearAxisOverride("Vertical");
  EXPECT_LT(t, 6.0f) << "the brake stops it";
  Step(2);
  EXPECT_TRUE(dialogs->GetOutCar->activeSelf());
}

// Between 27 and 33 km/h the get-out button keeps its last state.
TEST_F(CarPlaySceneTest, TheGetOutButtonFollowsTheSpeedWithHysteresis) {
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
  Simulate(1.0f);
  kv::CarPhysics* car = BoardNearestCar();
  ASSERT_TRUE(car);
  kv::ManageDialog* dialogs = Config::MyManageDialog.get();
  ASSERT_TRUE(dialogs && dialogs->GetOutCar);
  Simulate(1.5f);
  car->thisController->KillEngine();
  struct Row {
    float kmh;
    bool shown;
  };
  // The order matters: 30 km/h is expected to show the button when coming from 10 and to hide it
  // when coming from 40. Then 28 is still hidden, 25 brings it back, and 32 keeps it.
  const Row rows[] = {{10, true}, {30, true}, {40, false}, {30, false}, {28, false}, {25, true}, {32, true}};
  ke::Rigidbody* rb = car->thisController->body();
  for (const Row& r : rows) {
    for (int i = 0; i < 3; ++i) {
      // The velocity is set again before each step because the car, its engine killed, would
      // otherwise slow down and might cross a threshold unasked.
      rb->SetVelocity(car->transform->forward() * (r.kmh / 3.6f));
      Step(1);
    }
    EXPECT_EQ(dialogs->GetOutCar->activeSelf(), r.shown) << r.kmh << " km/h";
  }
}

}  // namespace
