#pragma once
// A tiny airfield for the airplane tests: a flat static floor (layer 9, the
// runway along +z from the origin), the control hub, and helpers to park an
// airplane template, take it and fly it with the player's inputs.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/core/Config.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/AircraftPhysics.h"
#include "game/vehicles/Engine.h"
#include "game/vehicles/Ombre.h"
#include "game/vehicles/SpawnOne.h"
#include "tests/support/GameFixture.h"

namespace kt {

class AircraftTest : public GameTest {
 protected:
  static constexpr const char* kLight = "vehicles/AirplaneLight";
  static constexpr const char* kSeaplane = "vehicles/AirplaneSeaplane";

  void SetUp() override {
    GameTest::SetUp();
    ke::Random::InitState(7);
    // Ground west of x = 1000, a lake (solid water, layer 4) east of it.
    nlohmann::json doc = nlohmann::json::parse(R"({ "objects": [
      { "name": "Ground", "layer": 9, "position": [-1000, -0.5, 0],
        "components": [ { "class": "BoxCollider", "size": [4000, 1, 8000] } ] },
      { "name": "Lake", "layer": 4, "position": [2000, -0.5, 0],
        "components": [ { "class": "BoxCollider", "size": [2000, 1, 8000] } ] },
      { "name": "Hub", "components": [ { "class": "ControlManager" } ] }
    ] })");
    std::vector<ke::GameObject*> roots;
    std::string err;
    ASSERT_TRUE(ke::SceneLoader::BuildSceneJson(doc, "Airfield.json", *ke::Engine::Get().activeScene(), roots, err))
        << err;
    ke::Engine::Get().ActivateTrees(roots);
    hub = kv::Config::MyControl.get();
    ASSERT_NE(hub, nullptr);
  }

  // Parks a template the way a spot does (spawn offset along the spot's up).
  kv::AircraftPhysics* Park(const std::string& path, const glm::vec3& at = {0, 0, 0}, float heading = 0.0f) {
    ke::GameObject* holder = ke::Instantiate(path);
    auto* plane = dynamic_cast<kv::AircraftPhysics*>(kv::SpawnOne::ModelOf(holder));
    if (!plane) return nullptr;
    plane->transform->SetPositionAndRotation(at + glm::vec3(0, plane->SpawnYOffset, 0),
                                             ke::EulerToQuat({0.0f, heading, 0.0f}));
    Step(1);
    return plane;
  }

  void Take(kv::AircraftPhysics* plane) { hub->ChangeControl(kv::Config::PlayerControlEnum::Airplane, true, plane); }

  // Holds the start button long enough and lets go.
  void StartEngine(kv::AircraftPhysics* plane) {
    plane->MyEngine->OnClickStartEngine(true);
    Simulate(2.2f);
    plane->MyEngine->OnClickStartEngine(false);
  }

  // The player's inputs, as the input router passes them on.
  void Input(kv::AircraftPhysics* plane, float thrust, float pitch, float roll) {
    plane->InputThrust(thrust);
    plane->InputPitch(pitch);
    plane->InputRoll(roll);
    if (std::fabs(thrust) > 0.01f && plane->GetEngineOn()) plane->InputAutoHandBrake(false);
  }

  static float Heading(const kv::AircraftPhysics* plane) {
    const glm::vec3 f = plane->transform->forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  static float Height(const kv::AircraftPhysics* plane) { return plane->transform->position().y; }

  kv::ControlManager* hub = nullptr;
};

}  // namespace kt
