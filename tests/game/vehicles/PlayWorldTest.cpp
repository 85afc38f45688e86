// The first play world: terrain, water volumes, parking spots of every kind,
// the registry's Default records and the game camera, as the scene loads them.
#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Terrain.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/SceneLoader.h"
#include "game/core/Config.h"
#include "game/player/CameraMove.h"
#include "game/vehicles/BasejumpSpawnOne.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehiclePhysics.h"
#include "tests/support/GameFixture.h"

namespace {

class PlayWorldTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    world = ke::Instantiate("world/PlayWorld");
    ASSERT_NE(world, nullptr);
    Step(1);
  }
  ke::GameObject* world = nullptr;
};

TEST_F(PlayWorldTest, TerrainSpansTheMapWithItsFlatsAndWater) {
  ke::Terrain* terrain = ke::Terrain::activeTerrain();
  ASSERT_NE(terrain, nullptr);
  EXPECT_TRUE(terrain->heightField().valid());
  EXPECT_FLOAT_EQ(terrain->GetPosition().x, -3250.0f);
  EXPECT_FLOAT_EQ(terrain->size.x, 6500.0f);
  ASSERT_EQ(terrain->terrainLayers.size(), 4u);
  const auto height = [&](float x, float z) { return terrain->SampleHeight({x, 0, z}) + terrain->GetPosition().y; };
  EXPECT_NEAR(height(700, 265), 30.0f, 0.3f);                        // runway
  EXPECT_NEAR(height(-700, -1700), 2.5f, 0.3f);                      // harbour quay
  EXPECT_LT(height(-700, -2000), -5.0f);                             // harbour basin
  EXPECT_LT(height(-1500, 1500), 55.0f);                             // lake bed below its surface
  EXPECT_LT(height(0, -3000), 0.0f);                                 // open sea
  EXPECT_EQ(terrain->GetSplatWeights({700, 0, 265}).Dominant(), 2);     // the runway is paved
  EXPECT_EQ(terrain->GetSplatWeights({-1500, 0, 1500}).Dominant(), 1);  // sand under the lake
  EXPECT_EQ(terrain->GetSplatWeights({-950, 0, 1500}).Dominant(), 0);   // grass beyond its shore

  // The probe's view: the sea and the lake are water, the airport is ground.
  struct Case {
    float x, z;
    int layer;
  } cases[] = {{0, -3000, 4}, {-1500, 1500, 4}, {700, 265, 15}, {1500, 1500, 9}};
  for (const Case& c : cases) {
    ke::RaycastHit hit;
    ASSERT_TRUE(ke::Physics::Raycast({c.x, 500, c.z}, {0, -1, 0}, hit, 1000, 57872)) << c.x << "," << c.z;
    EXPECT_EQ(hit.collider->gameObject->layer, c.layer) << c.x << "," << c.z;
  }
}

TEST_F(PlayWorldTest, SpotsOfEveryKindParkTheirDefaultModels) {
  kv::VehicleManager* reg = kv::Config::MyVehicleManager.get();
  ASSERT_NE(reg, nullptr);
  for (int id : {0, 100, 200, 300}) {
    ASSERT_NE(reg->GetVehicleFromID(id), nullptr);
    EXPECT_EQ(reg->GetVehicleFromID(id)->GetID(), id);
  }
  ASSERT_NE(kv::Config::MyCamera.get(), nullptr);
  EXPECT_TRUE(kv::Config::MyCamera->target);

  std::set<int> parked;
  int jumps = 0;
  for (kv::SpawnOne* spot : ke::FindObjectsOfType<kv::SpawnOne>()) {
    spot->Reset();
    if (dynamic_cast<kv::BasejumpSpawnOne*>(spot)) {
      ++jumps;
      EXPECT_FALSE(spot->CurrentVehicle);
      continue;
    }
    ASSERT_TRUE(spot->CurrentVehicle) << spot->gameObject->name;
    kv::VehiclePhysics* model = kv::SpawnOne::ModelOf(spot->CurrentVehicle.get());
    ASSERT_NE(model, nullptr) << spot->gameObject->name;
    parked.insert(model->Id);
    EXPECT_NE(spot->SpawnCharacter.get(), nullptr) << spot->gameObject->name;
  }
  EXPECT_EQ(parked, (std::set<int>{0, 100, 200, 300}));
  EXPECT_GE(jumps, 1);
  Step(5);
}

}  // namespace
