/*
 * Checks that showing a HUD panel writes the flight statistics, and the position of the camera's
 * target, to the preference store. The values come from Config, the camera is reached through
 * Config::MyCamera, and the write happens when the panel becomes active. A missing camera stops
 * the whole save, while a missing target skips only the position.
 */
#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "game/core/Config.h"
#include "game/core/UIActive.h"
#include "game/player/CameraMove.h"
#include "tests/support/GameFixture.h"

namespace {

using ke::Prefs;
using kv::Config;

class UIActiveTest : public kt::GameTest {
 protected:
  // Values other than zero, so a written key can be told from the default of a missing one.
  void SetUp() override {
    kt::GameTest::SetUp();
    Config::StatDistance = 3.5f;
    Config::StatTimeflight = 42.0f;
  }
  // A HUD panel carrying UIActive, shown later.
  kv::UIActive* MakeHud() {
    ke::GameObject* hud = Make("Hud");
    // The panel must be inactive before the component is added; otherwise adding it would enable
    // it and save at once, before the test has shown the panel.
    hud->SetActive(false);
    return hud->AddComponent<kv::UIActive>();
  }
};

TEST_F(UIActiveTest, WithoutAGameCameraNothingIsWritten) {
  kv::UIActive* ui = MakeHud();
  ui->gameObject->SetActive(true);
  EXPECT_FALSE(Prefs::HasKey("distancekm"));
  EXPECT_FALSE(Prefs::HasKey("flighttime"));
}

TEST_F(UIActiveTest, ShowingTheHudSavesStatisticsAndTheTargetPosition) {
  auto* camera = Make("Camera")->AddComponent<kv::CameraMove>();
  // The camera enters itself in Config when it is added, and that is the only link the HUD has to
  // it.
  ASSERT_EQ(Config::MyCamera.get(), camera);
  ke::GameObject* officer = Make("Officer");
  officer->transform->SetPosition({10, 2, -30});
  camera->target = officer->transform;
  kv::UIActive* ui = MakeHud();
  ui->gameObject->SetActive(true);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("distancekm"), 3.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("flighttime"), 42.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("lastposX"), 10.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("lastposY"), 2.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("lastposZ"), -30.0f);
  // Saved to disk, not only kept in memory.
  const std::string dir = Prefs::dataDir();
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("lastposZ"), -30.0f);
}

TEST_F(UIActiveTest, WithoutACameraTargetThePositionIsLeftAsItWas) {
  // An earlier position that must survive: X stays 7 and Y is not created, so the three keys are
  // skipped together.
  Prefs::SetFloat("lastposX", 7.0f);
  auto* camera = Make("Camera")->AddComponent<kv::CameraMove>();
  camera->target = nullptr;
  kv::UIActive* ui = MakeHud();
  ui->gameObject->SetActive(true);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("distancekm"), 3.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("lastposX"), 7.0f);
  EXPECT_FALSE(Prefs::HasKey("lastposY"));
  // The camera's scene is gone: the handle reads absent and nothing is written.
  ke::Object::Destroy(camera->gameObject);
  // Destruction is completed by the frame step, so the handle is read after it. The 9 set next is
  // a marker: the store must keep the earlier 3.5.
  Step(1);
  Config::StatDistance = 9.0f;
  ui->SavePref();
  EXPECT_FLOAT_EQ(Prefs::GetFloat("distancekm"), 3.5f);
}

}  // namespace
