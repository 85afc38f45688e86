// The play scene as the game ships it, loaded from the real assets and run
// headless: the officer on foot at the first mission's spot, the world's
// parked vehicles within reach, the camera on the officer, the graphics
// level and the culling clock running, and nothing logged as an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/Fps.h"
#include "game/core/ManageMission.h"
#include "game/core/ManageQuality.h"
#include "game/core/MissionOne.h"
#include "game/core/Utils.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/BasejumpSpawnOne.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehiclePhysics.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;
using PC = kv::Config::PlayerControlEnum;

class PlaySceneTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
  }

  static ke::Transform* OfficerBody() {
    kv::Character* c = Config::MyCharacter.get();
    if (c) return c->transform;
    ke::GameObject* go = Config::MyCharacterGO.get();
    kv::Character* body = go ? go->GetComponentInChildren<kv::Character>() : nullptr;
    return body ? body->transform : nullptr;
  }
};

TEST_F(PlaySceneTest, StartsOnFootAtTheFirstMissionWithVehiclesParkedAround) {
  Simulate(0.2f);
  EXPECT_EQ(Config::Step, 5);  // in the world, waiting for the first input
  Simulate(2.8f);
  ASSERT_TRUE(errors.empty()) << errors.front();

  kv::AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  ASSERT_NE(maps, nullptr);
  ASSERT_FALSE(maps->AllMissions.empty());
  EXPECT_GE(maps->AllSpawn.size(), 10u);
  ASSERT_TRUE(Config::myMissionManager);
  ASSERT_TRUE(Config::MyControl);
  ASSERT_TRUE(Config::MyQuality);

  // A fresh install starts at the first mission's spot, on foot, waiting.
  ASSERT_TRUE(Config::MyCharacterGO);
  ke::Transform* body = OfficerBody();
  ASSERT_NE(body, nullptr);
  kv::MissionOne* first = maps->AllMissions.front().get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->mySpawn);
  ke::Transform* place = first->mySpawn->SpawnCharacter.get();
  ASSERT_NE(place, nullptr);
  EXPECT_LT(kv::Utils::DistanceFast(body->position(), place->position()), 1.5f);
  EXPECT_NEAR(body->position().y, place->position().y, 1.5f);
  EXPECT_EQ(Config::PlayerControl, PC::Character);
  EXPECT_EQ(Config::MissionStep, 0);

  // The medium level's distances are published; the camera culls per layer.
  EXPECT_FLOAT_EQ(Config::ObjectDistance, 800.0f);
  EXPECT_FLOAT_EQ(Config::LargeDistance, 1400.0f);
  kv::CameraMove* cam = Config::MyCamera.get();
  ASSERT_NE(cam, nullptr);
  ke::Camera* lens = cam->gameObject->GetComponent<ke::Camera>();
  ASSERT_NE(lens, nullptr);
  EXPECT_FLOAT_EQ(lens->farClipPlane, 4200.0f);
  EXPECT_FLOAT_EQ(lens->layerCullDistances[15], 1400.0f);

  // The camera follows the officer, from behind and close.
  ASSERT_TRUE(cam->target);
  EXPECT_TRUE(cam->target->IsChildOf(Config::MyCharacterGO->transform));
  const float camToOfficer = glm::length(cam->transform->position() - body->position());
  EXPECT_GT(camToOfficer, 1.0f);
  EXPECT_LT(camToOfficer, 25.0f);

  // Spots between the near band and the object distance from the camera's
  // target have parked their vehicle; spots beyond it are hidden.
  int parked = 0;
  for (auto& ref : maps->AllSpawn) {
    kv::SpawnOne* spot = ref.get();
    ASSERT_NE(spot, nullptr);
    if (dynamic_cast<kv::BasejumpSpawnOne*>(spot)) continue;
    const float d = kv::Utils::DistanceFast(spot->transform->position(), cam->target->position());
    if (d > kv::SpawnOne::kNearDistance && d <= Config::ObjectDistance) {
      ASSERT_TRUE(spot->CurrentVehicle) << spot->gameObject->name;
      kv::VehiclePhysics* model = kv::SpawnOne::ModelOf(spot->CurrentVehicle.get());
      ASSERT_NE(model, nullptr) << spot->gameObject->name;
      EXPECT_LT(kv::Utils::DistanceFast(model->transform->position(), spot->transform->position()), 15.0f)
          << spot->gameObject->name;
      ++parked;
    } else if (d > Config::ObjectDistance) {
      EXPECT_EQ(spot->Step, kv::SpawnOne::kFar) << spot->gameObject->name;
      EXPECT_FALSE(spot->AllGO && spot->AllGO->activeSelf()) << spot->gameObject->name;
    }
  }
  EXPECT_GE(parked, 3);
}

TEST_F(PlaySceneTest, WithoutInputTheWorldKeepsWaiting) {
  // The officer's joystick centres its knob when shown; that must not count
  // as the first input.
  Simulate(3.0f);
  EXPECT_EQ(Config::Step, 5);
  EXPECT_EQ(Config::PlayerControl, PC::Character);
}

TEST_F(PlaySceneTest, CullingClockRefreshesOnceEveryTwoSeconds) {
  Step(1);
  int raised = 0;
  for (int i = 0; i < 320; ++i) {  // 6.4 s
    Step(1);
    raised += Config::refreshObjectQuality ? 1 : 0;
  }
  EXPECT_EQ(raised, 3);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlaySceneTest, LowFrameRateDialogPausesAndTheBackKeyClosesIt) {
  Step(5);
  ke::GameObject* fpsObject = ke::GameObject::Find("Fps");
  ASSERT_NE(fpsObject, nullptr);
  kv::Fps* fps = fpsObject->GetComponent<kv::Fps>();
  ASSERT_NE(fps, nullptr);
  kv::ManageDialog* dialogs = Config::MyManageDialog.get();
  ASSERT_NE(dialogs, nullptr);
  ASSERT_TRUE(dialogs->PauseLowFpsUI);
  fps->ShowCheckFpsDialog();
  EXPECT_EQ(Config::Step, 33);
  EXPECT_FLOAT_EQ(ke::Time::timeScale, 0.0f);
  EXPECT_TRUE(dialogs->PauseLowFpsUI->activeInHierarchy());
  Config::MyControl->OnBackKey();
  EXPECT_EQ(Config::Step, 5);
  EXPECT_FLOAT_EQ(ke::Time::timeScale, 1.0f);
  EXPECT_FALSE(dialogs->PauseLowFpsUI->activeInHierarchy());
  Step(5);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
