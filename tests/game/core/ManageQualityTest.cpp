// The graphics level: what each level sets, the first-launch device test,
// the resolution cap, grass for missions and the traffic settings per kind.
#include <gtest/gtest.h>

#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/storage/Prefs.h"
#include "game/GameRegistration.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/ManageQuality.h"
#include "game/player/ControlManager.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;
using kv::ManageQuality;

// Checks the level against a small scene that holds one of each thing the manager changes: camera,
// terrain, decoration and water. Build sets the level first and wakes the manager last, since it
// applies the level on waking. The tests then read the values back from the scene objects and from
// Config, where the distances are shared with other code.
class ManageQualityTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    ke::Prefs::SetInt("FirstLaunchQuality", 1);  // past the first launch unless a test says otherwise
  }

  // A scene as the play scene wires it: a camera, a terrain, a decoration,
  // water under the map controller. Built before the manager wakes.
  ManageQuality* Build(int level) {
    Config::Quality = level;
    auto& engine = ke::Engine::Get();
    // Between BeginBuild and EndBuild objects are created without waking, so the references below
    // can be filled in first. The ActivateTree calls then wake them one by one, with the manager
    // at the end so that it finds everything ready.
    engine.BeginBuild();
    ke::GameObject* camGo = Make("Camera");
    cam = camGo->AddComponent<ke::Camera>();
    ke::GameObject* terrainGo = Make("Terrain");
    terrain = terrainGo->AddComponent<ke::Terrain>();
    // An arbitrary number, used to show that the manager takes its tree count from the terrain.
    terrain->treeInstanceCount = 42;
    deco = Make("Deco");
    ke::GameObject* water = Make("Water");
    ke::GameObject* surface = Make("Surface");
    // The renderer sits on a child of the water container, so the manager has to search below the
    // container to swap the material.
    surface->transform->SetParent(water->transform, false);
    waterRenderer = surface->AddComponent<ke::MeshRenderer>();
    ke::GameObject* mapsGo = Make("Maps");
    auto* maps = mapsGo->AddComponent<kv::AirplaneMaps>();
    maps->WaterContainer = water;
    ke::GameObject* go = Make("Quality");
    auto* q = go->AddComponent<ManageQuality>();
    q->mainTerrain = terrain;
    q->allCamera = {cam};
    q->HideObjects = {deco};
    q->WaterHD = std::make_shared<ke::Material>("WaterHD");
    q->WaterSD = std::make_shared<ke::Material>("WaterSD");
    q->CameraDistance_C = {1, 2, 3};  // scene values are replaced at creation
    engine.EndBuild();
    engine.ActivateTree(camGo);
    engine.ActivateTree(terrainGo);
    engine.ActivateTree(deco);
    engine.ActivateTree(water);
    engine.ActivateTree(mapsGo);
    engine.ActivateTree(go);
    Step(1);
    return q;
  }

  ke::Camera* cam = nullptr;
  ke::Terrain* terrain = nullptr;
  ke::GameObject* deco = nullptr;
  ke::MeshRenderer* waterRenderer = nullptr;
};

// Several values must agree across places: the medium distance is both a Config value and the
// limit of layer 14, and the large one also sets layer 15 and the tree distance. Changing a
// level's number therefore touches more than one expectation.
TEST_F(ManageQualityTest, EachLevelAppliesItsTriples) {
  struct Case {
    int level;
    float far, object, medium, large, extra, small, grass, density, pixelError;
    bool decorations;
    const char* water;
    ke::RenderingPath path;
  } cases[] = {
      {-1, 4100, 700, 250, 1200, 2500, 85, 0, 0.0f, 100, false, "WaterSD", ke::RenderingPath::VertexLit},
      {0, 4200, 800, 400, 1400, 2700, 100, 80, 0.5f, 50, true, "WaterHD", ke::RenderingPath::Forward},
      {1, 5000, 1100, 800, 2500, 4000, 160, 130, 0.5f, 50, true, "WaterHD", ke::RenderingPath::Forward},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    kt::GameTest::TearDown();  // each case on a fresh scene
    SetUp();
    ManageQuality* q = Build(c.level);
    EXPECT_EQ(Config::MyQuality.get(), q);
    EXPECT_EQ(q->nbTrees, 42);
    EXPECT_FLOAT_EQ(cam->farClipPlane, c.far);
    EXPECT_FLOAT_EQ(Config::ObjectDistance, c.object);
    EXPECT_FLOAT_EQ(Config::MediumDistance, c.medium);
    EXPECT_FLOAT_EQ(Config::LargeDistance, c.large);
    EXPECT_FLOAT_EQ(Config::ExtraDistance, c.extra);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[13], c.small);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[14], c.medium);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[15], c.large);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[17], c.extra);
    // A layer the manager gives no distance to keeps zero.
    EXPECT_FLOAT_EQ(cam->layerCullDistances[9], 0.0f);
    EXPECT_TRUE(cam->layerCullSpherical);
    EXPECT_EQ(cam->renderingPath, c.path);
    EXPECT_FLOAT_EQ(terrain->detailObjectDistance, c.grass);
    EXPECT_FLOAT_EQ(terrain->detailObjectDensity, c.density);
    EXPECT_FLOAT_EQ(terrain->heightmapPixelError, c.pixelError);
    EXPECT_FLOAT_EQ(terrain->treeDistance, c.large);
    EXPECT_EQ(deco->activeSelf(), c.decorations);
    ASSERT_NE(waterRenderer->sharedMaterial(), nullptr);
    EXPECT_EQ(waterRenderer->sharedMaterial()->name, c.water);
  }
}

TEST_F(ManageQualityTest, MissionGrassIsOffUntilTheMapIsReset) {
  ManageQuality* q = Build(1);
  // True means that a mission wants the grass gone, not that grass is shown. False restores the
  // level's own density, 0.5 here.
  q->SetGrass(true);
  EXPECT_FLOAT_EQ(terrain->detailObjectDensity, 0.0f);
  q->SetGrass(false);
  EXPECT_FLOAT_EQ(terrain->detailObjectDensity, 0.5f);
}

TEST_F(ManageQualityTest, DebugCullingFactorsScaleTheLevelsValue) {
  ManageQuality* q = Build(0);
  q->SetCameraCullingLarge(0.5f);
  q->SetCameraCullingSmall(2.0f);
  // The level's large distance is 1400, and 1400 * 0.5 = 700. The small one goes from 100 to 200,
  // while the medium one was not scaled and stays at 400.
  EXPECT_FLOAT_EQ(cam->layerCullDistances[15], 700.0f);
  EXPECT_FLOAT_EQ(cam->layerCullDistances[13], 200.0f);
  EXPECT_FLOAT_EQ(cam->layerCullDistances[14], 400.0f);
}

// Both sides shrink by one factor. At the low level 2400 becomes 2000, so the height is 1080 *
// 2000 / 2400 = 900. Medium leaves 2400x1080 alone but takes 2560x1440 down by 0.75 to 1920x1080,
// so its limit is not simply a width of 1920. Smaller screens are never enlarged.
TEST_F(ManageQualityTest, ResolutionIsCappedPerLevelKeepingTheAspect) {
  struct Case {
    int w, h, level, expectW, expectH;
  } cases[] = {
      {2400, 1080, 0, 2400, 1080}, {2400, 1080, -1, 2000, 900}, {2400, 1080, 1, 2400, 1080}, {1280, 720, -1, 1280, 720},
      {1280, 720, 0, 1280, 720},   {1280, 720, 1, 1280, 720},   {2560, 1440, 0, 1920, 1080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.level));
    kt::GameTest::TearDown();  // each case on a fresh scene
    SetUp();
    ke::Screen::SetResolution(c.w, c.h, false);
    // The stored size is kept equal to the real one, and both are set before Build because the cap
    // is applied as the manager wakes.
    Config::ScreenWidth = c.w;
    Config::ScreenHeight = c.h;
    Build(c.level);
    EXPECT_EQ(ke::Screen::width(), c.expectW);
    EXPECT_EQ(ke::Screen::height(), c.expectH);
  }
}

TEST_F(ManageQualityTest, FirstLaunchOnTheLowestTierStartsLowAndIsTestedOnce) {
  // Removes the mark that SetUp wrote, so this build counts as a first launch.
  ke::Prefs::DeleteKey("FirstLaunchQuality");
  ke::SystemInfo::graphicsTier = ke::GraphicsTier::Tier1;
  Build(0);
  EXPECT_EQ(Config::Quality, -1);
  EXPECT_EQ(ke::Prefs::GetInt("quality", 0), -1);
  EXPECT_EQ(ke::Prefs::GetInt("FirstLaunchQuality", 0), 1);
  // The low level's object distance is already in force, so the level was lowered before its
  // values were applied and needs no restart.
  EXPECT_FLOAT_EQ(Config::ObjectDistance, 700.0f);

  // A later launch (the player chose medium since) is left alone.
  ke::Engine::Reset();
  kv::RegisterAllGameComponents();
  // The first-launch mark is not deleted this time. Without it the tier test would run again and
  // push the player's choice back to -1.
  ke::Prefs::SetInt("quality", 0);
  Build(0);
  EXPECT_EQ(Config::Quality, 0);
  EXPECT_EQ(ke::Prefs::GetInt("quality", 0), 0);
}

TEST_F(ManageQualityTest, FirstLaunchOnABetterTierKeepsTheLevel) {
  ke::Prefs::DeleteKey("FirstLaunchQuality");
  ke::SystemInfo::graphicsTier = ke::GraphicsTier::Tier2;
  Build(0);
  EXPECT_EQ(Config::Quality, 0);
  // Nothing is stored for the level, since the test did not change it; only the mark is written,
  // so a better device is not tested again either.
  EXPECT_FALSE(ke::Prefs::HasKey("quality"));
  EXPECT_EQ(ke::Prefs::GetInt("FirstLaunchQuality", 0), 1);
}

TEST_F(ManageQualityTest, TrafficSettingsFollowTheKindWithTheLevelsCloseRange) {
  using PC = Config::PlayerControlEnum;
  ManageQuality* q = Build(1);
  struct Case {
    PC kind;
    int quality;
    int cars;
    float dist, offset, closeRange;
  } cases[] = {
      {PC::Airplane, 1, 16, 350, 40, 30},
      {PC::Car, 0, 10, 170, 20, 20},
      // None keeps the amount, reach and offset; only the close range follows the level.
      {PC::None, 1, 10, 170, 20, 30},
      {PC::Helicopter, -1, 16, 350, 40, 20},
      {PC::None, 0, 16, 350, 40, 20},
  };
  // The order of the rows matters, because None keeps what the previous row set. The third row
  // still has the car's 10, 170 and 20, and the last one the helicopter's 16, 350 and 40.
  for (const Case& c : cases) {
    // The level changes without a rebuild, so the close range must be worked out at each call: 30
    // at high, 20 at the other two.
    Config::Quality = c.quality;
    q->SetFTSParameters(c.kind);
    EXPECT_EQ(q->FTSnbCar, c.cars) << int(c.kind);
    EXPECT_FLOAT_EQ(q->FTSmaxDistance, c.dist) << int(c.kind);
    EXPECT_FLOAT_EQ(q->FTSoffset, c.offset) << int(c.kind);
    EXPECT_FLOAT_EQ(q->FTSdistImposter, c.closeRange) << int(c.kind) << " at " << c.quality;
  }
  ke::Object::Destroy(q->gameObject);
  Step(1);
  // The global reference must not outlive the manager; it is checked after a frame, once the
  // destruction has taken effect.
  EXPECT_EQ(Config::MyQuality.get(), nullptr);
}

TEST_F(ManageQualityTest, TrafficContainerFollowsSetITS) {
  // Created before the manager, which is given no reference to it and has to find it by its name
  // on waking.
  ke::GameObject* traffic = Make("TrafficContainerCar");
  ManageQuality* q = Build(0);
  ASSERT_EQ(q->TrafficCars.get(), traffic);
  q->SetITS(false);
  EXPECT_FALSE(traffic->activeSelf());
  q->SetITS(true);
  EXPECT_TRUE(traffic->activeSelf());
}

}  // namespace
