/*
 * Builds a scene from inline JSON and hands the tests a helicopter in a chosen state. A test
 * usually calls Airborne, which chains the other helpers: park the template, take it through the
 * control hub, start the engine, let it spool up, then climb on full collective. After that it
 * steers with Input and advances time with StepUntil or the base fixture's stepping. The helpers
 * count 0.02 s per step. Park and Airborne return null when the template holds no helicopter, so
 * callers assert the result first.
 */
#pragma once
// A small heliport for the helicopter tests: flat ground (layer 9), a paved
// pad, a steep slope, a lake of solid water (layer 4), a wall and a cargo
// crate, the control hub, and helpers to park, take and fly a helicopter
// with the player's inputs.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "game/core/Config.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/HelicopterPhysics.h"
#include "game/vehicles/SpawnOne.h"
#include "tests/support/GameFixture.h"

namespace kt {

class HelicopterTest : public GameTest {
 protected:
  using ES = kv::HelicopterPhysics::EngineStatusEnum;
  static constexpr const char* kPolice = "vehicles/HelicopterPolice";
  static constexpr const char* kHeavy = "vehicles/HelicopterHeavy";

  void SetUp() override {
    GameTest::SetUp();
    // A fixed seed makes random draws repeat from run to run, so the narrow tolerances in the
    // tests hold.
    ke::Random::InitState(11);
    // A box is centred on its position, so tops lie half a height above: the ground at y = 0, the
    // pad at 0.4, the lake at 1. Wall and crate are equal in size and both present their near face
    // at z = 599; besides name and x, only the crate's tag differs.
    nlohmann::json doc = nlohmann::json::parse(R"({ "objects": [
      { "name": "Ground", "layer": 9, "position": [0, -0.5, 0],
        "components": [ { "class": "BoxCollider", "size": [4000, 1, 4000] } ] },
      { "name": "Pad", "layer": 15, "position": [200, 0.2, 0],
        "components": [ { "class": "BoxCollider", "size": [14, 0.4, 14] } ] },
      { "name": "Slope", "layer": 15, "position": [400, 20, 0], "rotation": [0, 0, 40],
        "components": [ { "class": "BoxCollider", "size": [80, 1, 80] } ] },
      { "name": "Lake", "layer": 4, "position": [-400, 0.5, 0],
        "components": [ { "class": "BoxCollider", "size": [200, 1, 200] } ] },
      { "name": "Wall", "layer": 15, "position": [0, 30, 600],
        "components": [ { "class": "BoxCollider", "size": [60, 60, 2] } ] },
      { "name": "Crate", "tag": "Aimant", "layer": 15, "position": [300, 30, 600],
        "components": [ { "class": "BoxCollider", "size": [60, 60, 2] } ] },
      { "name": "Hub", "components": [ { "class": "ControlManager" } ] }
    ] })");
    std::vector<ke::GameObject*> roots;
    std::string err;
    ASSERT_TRUE(ke::SceneLoader::BuildSceneJson(doc, "Heliport.json", *ke::Engine::Get().activeScene(), roots, err))
        << err;
    ke::Engine::Get().ActivateTrees(roots);
    // Read after activation, when the hub in the scene has made itself reachable through Config.
    hub = kv::Config::MyControl.get();
    ASSERT_NE(hub, nullptr);
  }

  kv::HelicopterPhysics* Park(const std::string& path, const glm::vec3& at = {0, 0, 0}) {
    ke::GameObject* holder = ke::Instantiate(path);
    auto* heli = dynamic_cast<kv::HelicopterPhysics*>(kv::SpawnOne::ModelOf(holder));
    if (!heli) return nullptr;
    // The point given is where the surface is, not the body's origin: SpawnYOffset is added so the
    // helicopter stands on it. On the pad, pass y = 0.4. The identity rotation faces it along +z,
    // towards the wall.
    heli->transform->SetPositionAndRotation(at + glm::vec3(0, heli->SpawnYOffset, 0), glm::quat(1, 0, 0, 0));
    Step(1);
    return heli;
  }

  void Take(kv::HelicopterPhysics* heli) { hub->ChangeControl(kv::Config::PlayerControlEnum::Helicopter, true, heli); }

  // Sets all four axes; those left out become 0, so Input(heli, 0) also ends an earlier turn or
  // cruise.
  static void Input(kv::HelicopterPhysics* heli, float thrust, float forward = 0, float turn = 0, float strafe = 0) {
    heli->InputThrust(thrust);
    heli->InputForward(forward);
    heli->InputTurn(turn);
    heli->InputStrafe(strafe);
  }

  // Parks, takes, starts and climbs on full collective to `height`, then lets go.
  kv::HelicopterPhysics* Airborne(const glm::vec3& at, float height, const char* path = kPolice) {
    kv::HelicopterPhysics* heli = Park(path, at);
    if (!heli) return nullptr;
    Take(heli);
    heli->StartEngine(true);
    // Spooling up to READY takes about 1 s, and full collective lifts off from there.
    Simulate(1.2f);
    Input(heli, 1.0f);
    // Gives up after 1000 steps, 20 s, and still returns the helicopter. On a normal exit it is
    // still rising, so tests that need a steady state simulate a few seconds more.
    for (int i = 0; i < 1000 && Height(heli) < height; ++i) Step(1);
    Input(heli, 0.0f);
    return heli;
  }

  // Steps until `done` or `seconds` run out; returns the seconds taken.
  template <class F>
  float StepUntil(F done, float seconds) {
    // The condition is tested before each step, so one that already holds returns 0. A result
    // close to the limit means time ran out.
    int steps = 0;
    for (; steps < int(seconds / 0.02f) && !done(); ++steps) Step(1);
    return float(steps) * 0.02f;
  }

  // World height of the body's origin, not clearance over what lies below.
  static float Height(const kv::HelicopterPhysics* heli) { return heli->transform->position().y; }
  static glm::vec3 Velocity(const kv::HelicopterPhysics* heli) { return heli->HelicopterRigid->velocity(); }

  kv::ControlManager* hub = nullptr;
};

}  // namespace kt
