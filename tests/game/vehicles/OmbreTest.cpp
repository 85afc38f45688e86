// Ground probe and shadow over land, water and nothing, and the crash marks.
#include <nlohmann/json.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneLoader.h"
#include "game/core/Config.h"
#include "game/vehicles/Ombre.h"
#include "game/vehicles/PlaceholderVehicle.h"
#include "tests/support/GameFixture.h"

namespace {

using nlohmann::json;
using Ground = kv::Config::GroundEnum;

// Builds a small world from JSON in which both boxes have their top at y = 0 (centre -5 plus half
// of 10). The vehicle's height is therefore also its distance to the surface, and its x alone
// selects land, sea or nothing.
class OmbreTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    // Land (layer 9) west of x = 0, sea (layer 4 trigger) from 0 to 200, nothing beyond.
    json doc = json::parse(R"({ "objects": [
      { "name": "Land", "layer": 9, "position": [-100, -5, 0],
        "components": [ { "class": "BoxCollider", "size": [200, 10, 200] } ] },
      { "name": "Sea", "layer": 4, "position": [100, -5, 0],
        "components": [ { "class": "BoxCollider", "isTrigger": true, "size": [200, 10, 200] } ] },
      { "name": "Vehicle", "children": [ { "name": "Model", "position": [-50, 10, 0],
        "components": [
          { "class": "PlaceholderVehicle", "kind": 1 },
          { "class": "Ombre", "OmbreOrigin": "Vehicle/Model/Origin", "OmbrePosition": "Vehicle/Model/Shadow",
            "WaterPosition": "Vehicle/Model/Spray", "CrashPosition": "Vehicle/Model/Crash" } ],
        "children": [
          { "name": "Origin" },
          { "name": "Shadow", "children": [ { "name": "Dust", "components": [ { "class": "ParticleSystem" } ] } ] },
          { "name": "Spray", "components": [ { "class": "ParticleSystem" } ] },
          { "name": "Crash" } ] } ] }
    ] })");
    std::vector<ke::GameObject*> roots;
    std::string err;
    ASSERT_TRUE(ke::SceneLoader::BuildSceneJson(doc, "Probe.json", *ke::Engine::Get().activeScene(), roots, err))
        << err;
    // The trees must be active before the lookups below, which read the particle systems from the
    // probe rather than from the JSON paths.
    ke::Engine::Get().ActivateTrees(roots);
    ke::GameObject* model = ke::GameObject::Find("Model");
    vehicle = model->GetComponent<kv::PlaceholderVehicle>();
    probe = model->GetComponent<kv::Ombre>();
    probe->SetEnabled(true);  // parked vehicles probe nothing; the player's one does
    shadow = probe->OmbrePosition.get();
    spray = probe->particleWaterSplash.get();
    dust = probe->particleDust.get();
  }
  // Moves the model itself, not its Vehicle parent, then runs two frames so that the checks see
  // the probe's result for the new place.
  void MoveTo(const glm::vec3& p) {
    vehicle->transform->SetPosition(p);
    Step(2);
  }

  kv::PlaceholderVehicle* vehicle = nullptr;
  kv::Ombre* probe = nullptr;
  ke::Transform* shadow = nullptr;
  ke::ParticleSystem* spray = nullptr;
  ke::ParticleSystem* dust = nullptr;
};

// Shadow and spray must end up as siblings of the model, so that the probe can place them on the
// surface without the vehicle's motion carrying them along. No frame has been stepped yet, so
// these are the states right after activation.
TEST_F(OmbreTest, DecorationsLeaveTheVehicleOnCreation) {
  ASSERT_NE(spray, nullptr);
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(shadow->parent(), vehicle->transform->parent());
  EXPECT_EQ(probe->WaterPosition->parent(), vehicle->transform->parent());
  EXPECT_FALSE(probe->CrashPosition->gameObject->activeSelf());
  EXPECT_FALSE(spray->emission.enabled);
  EXPECT_FALSE(dust->emission.enabled);
}

// The rows run in order on one vehicle and depend on each other: the None row expects 6.0 because
// the water row before it measured 6.0. Reordering them changes that value.
TEST_F(OmbreTest, ProbeOverLandWaterAndNothing) {
  struct Case {
    glm::vec3 at;
    Ground type;
    float distance;  // GroundHit distance, from the vehicle's origin
    bool sprayOn, dustOn;
  } cases[] = {
      {{-50, 10, 0}, Ground::Ground, 10.0f, false, true},
      {{-50, 3, 0}, Ground::Ground, 3.0f, false, true},
      {{50, 6, 0}, Ground::Water, 6.0f, true, false},
      {{500, 6, 0}, Ground::None, 6.0f, false, false},  // nothing below: the last valid distance stays
      {{-20, 12.5f, 0}, Ground::Ground, 12.5f, false, true},
  };
  for (const Case& c : cases) {
    MoveTo(c.at);
    EXPECT_EQ(vehicle->GroundType, c.type) << c.at.x;
    EXPECT_NEAR(vehicle->GroundHit.distance, c.distance, 1e-3f) << c.at.x;
    EXPECT_EQ(spray->emission.enabled, c.sprayOn) << c.at.x;
    EXPECT_EQ(dust->emission.enabled, c.dustOn) << c.at.x;
  }
  // Over ground the shadow lies just above the hit; the dust thins with height.
  EXPECT_NEAR(shadow->position().y, 12.5f - (12.5f - 0.04f), 1e-3f);
  // The shadow and dust checks read what the last row left behind: x = -20, and a shadow height of
  // 12.5 - 12.46 = 0.04 over land at 0.
  EXPECT_NEAR(shadow->position().x, -20.0f, 1e-3f);
  EXPECT_NEAR(dust->emission.rateOverTime.constantMax, 12.5f, 1e-3f);
}

TEST_F(OmbreTest, ShadowGoesToTheOriginOverWaterAndSprayRunsAhead) {
  // Starting over land puts the shadow near x = -50, so the zero position checked next must come
  // from the change to water.
  MoveTo({-50, 10, 0});
  MoveTo({50, 6, 0});
  EXPECT_NEAR(glm::length(shadow->position()), 0.0f, 1e-4f);
  // The vehicle stands at z = 0, so the 25 m measured below is purely the lead given by the
  // relative speed.
  vehicle->Speed01 = 1.0f;
  Step(1);
  // Facing +z at full relative speed: 25 m ahead, on the surface.
  EXPECT_NEAR(probe->WaterPosition->position().z, 25.0f, 1e-3f);
  EXPECT_NEAR(probe->WaterPosition->position().y, 0.51f, 1e-3f);
  EXPECT_NEAR(spray->emission.rateOverTime.constantMax, 75.0f, 1e-3f);
}

// The flag is set by hand and the probe reacts on the next step. The mark belongs on the surface,
// 0.1 above the land, and not at the vehicle's height of 4.
TEST_F(OmbreTest, CrashOverGroundShowsTheMark) {
  MoveTo({-50, 4, 0});
  vehicle->IsCrashed = true;
  Step(1);
  EXPECT_TRUE(probe->CrashedOnce);
  EXPECT_TRUE(probe->CrashPosition->gameObject->activeSelf());
  EXPECT_FALSE(shadow->gameObject->activeSelf());
  EXPECT_FALSE(spray->emission.enabled);
  EXPECT_NEAR(probe->CrashPosition->position().y, 0.1f, 1e-3f);
}

// Over water the crash mark stays hidden and the spray stands in for it. It starts above 70 and
// must reach exactly zero within 2.6 s; the test checks the rate, not whether emission gets
// switched off.
TEST_F(OmbreTest, CrashOverWaterSpraysAndFadesOut) {
  MoveTo({50, 4, 0});
  vehicle->IsCrashed = true;
  Step(1);
  EXPECT_FALSE(probe->CrashPosition->gameObject->activeSelf());
  EXPECT_TRUE(spray->emission.enabled);
  EXPECT_GT(spray->emission.rateOverTime.constantMax, 70.0f);
  Simulate(2.6f);
  EXPECT_FLOAT_EQ(spray->emission.rateOverTime.constantMax, 0.0f);
}

}  // namespace
