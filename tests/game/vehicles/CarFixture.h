#pragma once
// A flat test road for the car tests: a static floor (layer 9) west of
// x = 1000, solid water (layer 4) east of it standing 1 m proud, a wall
// across the road at x = -500, z = 0, and the control hub; helpers park the shipped police car, take it
// and step it with the player's inputs.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "game/core/Config.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/CarController.h"
#include "game/vehicles/CarPhysics.h"
#include "game/vehicles/SpawnOne.h"
#include "tests/support/GameFixture.h"

namespace kt {

class CarTest : public GameTest {
 protected:
  static constexpr const char* kPolice = "vehicles/PoliceCar";

  void SetUp() override {
    GameTest::SetUp();
    ke::Random::InitState(11);
    nlohmann::json doc = nlohmann::json::parse(R"({ "objects": [
      { "name": "Ground", "layer": 9, "position": [-1000, -0.5, 0],
        "components": [ { "class": "BoxCollider", "size": [4000, 1, 8000] } ] },
      { "name": "Lake", "layer": 4, "position": [2000, 0, 0],
        "components": [ { "class": "BoxCollider", "size": [2000, 2, 8000] } ] },
      { "name": "Wall", "layer": 9, "position": [-500, 2, 0],
        "components": [ { "class": "BoxCollider", "size": [40, 4, 2] } ] },
      { "name": "Hub", "components": [ { "class": "ControlManager" } ] }
    ] })");
    std::vector<ke::GameObject*> roots;
    std::string err;
    ASSERT_TRUE(ke::SceneLoader::BuildSceneJson(doc, "Road.json", *ke::Engine::Get().activeScene(), roots, err))
        << err;
    ke::Engine::Get().ActivateTrees(roots);
    hub = kv::Config::MyControl.get();
    ASSERT_NE(hub, nullptr);
  }

  // Parks the template at `at`, heading `heading` degrees about Y, and lets it settle.
  kv::CarPhysics* Park(const glm::vec3& at, float heading = 0.0f) {
    ke::GameObject* holder = ke::Instantiate(kPolice);
    auto* car = dynamic_cast<kv::CarPhysics*>(kv::SpawnOne::ModelOf(holder));
    if (!car) return nullptr;
    car->transform->SetPositionAndRotation(at, ke::EulerToQuat({0.0f, heading, 0.0f}));
    Step(1);
    return car;
  }

  // Takes the car the way the control hub does, engine started and settled.
  kv::CarPhysics* Drive(const glm::vec3& at, float heading = 0.0f) {
    kv::CarPhysics* car = Park(at, heading);
    if (!car) return nullptr;
    hub->ChangeControl(kv::Config::PlayerControlEnum::Car, true, car);
    car->InputBreak(false);
    Simulate(1.5f);
    return car;
  }

  static float Kmh(const kv::CarPhysics* car) { return glm::length(car->thisController->body()->velocity()) * 3.6f; }

  // Full gas until `kmh` or `limit` seconds; the time taken.
  float GasTo(kv::CarPhysics* car, float kmh, float limit) {
    float t = 0.0f;
    for (; t < limit && Kmh(car) < kmh; t += 0.02f) {
      car->InputMotor(1.0f);
      Step(1);
    }
    return t;
  }

  kv::ControlManager* hub = nullptr;
};

}  // namespace kt
