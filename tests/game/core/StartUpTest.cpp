/*
 * Checks how the start-up component turns saved preferences and device facts into the static
 * fields of Config. A test fills the Prefs store first, then either builds a small scene by hand,
 * loads a named scene through the engine, or calls LoadSavedProgress directly, and finally reads
 * Config back. Since Config, Prefs, Screen and Application are reached through static members, the
 * order matters: a value put in the store after start-up has run is not seen unless that part runs
 * again. The later tests cover what happens across scene switches, wake order inside one scene,
 * and handles to objects of an unloaded scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"
#include "engine/storage/Prefs.h"
#include "game/core/Config.h"
#include "game/core/CosSinFast.h"
#include "game/core/StartUp.h"
#include "tests/support/GameFixture.h"

namespace {

using ke::Prefs;
using kv::Config;

// Extends the common game fixture with a hand-built start-up scene and a name counter over the
// engine's scenes.
class StartUpTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    // A value that start-up does not choose, so the later check for 50 can pass only if start-up
    // wrote the frame rate itself.
    ke::Application::targetFrameRate = -1;
  }

  // Starts a scene holding only a start-up component of the given kind.
  // Built as scene data is: the field is set before the component wakes.
  void StartScene(Config::SceneEnum kind) {
    // Between BeginBuild and EndBuild the component can be added without waking, which leaves time
    // to set Scene. ActivateTree then wakes it. Adding it outside the build bracket would let it
    // wake before the assignment.
    auto& engine = ke::Engine::Get();
    engine.BeginBuild();
    auto* go = Make("StartUp");
    go->AddComponent<kv::StartUp>()->Scene = kind;
    engine.EndBuild();
    engine.ActivateTree(go);
  }

  // Counts matches over the scenes the engine visits, not just the current one, so that an object
  // moved to the persistent scene is found too. The comparison yields a bool, which adds 0 or 1.
  static int CountNamed(const std::string& name) {
    int n = 0;
    ke::Engine::Get().ForEachScene([&](ke::Scene& s) {
      for (ke::GameObject* go : s.AllObjects()) n += go->name == name;
    });
    return n;
  }
};

// With no key saved, the fields must still get definite values, and these are not all zero:
// leftHand and checkLowFps come out true and PadMode is 1.
TEST_F(StartUpTest, EmptyStoreGivesTheDefaults) {
  StartScene(Config::SceneEnum::Game);
  EXPECT_TRUE(Config::isInitailzed);
  EXPECT_TRUE(Config::leftHand);
  EXPECT_EQ(Config::PadMode, 1);
  EXPECT_EQ(Config::Quality, 0);
  EXPECT_FALSE(Config::muteAll);
  EXPECT_FALSE(ke::AudioListener::pause);
  EXPECT_EQ(Config::STARS, 0);
  EXPECT_EQ(Config::COINS, 0);
  EXPECT_EQ(Config::RANK, 0);
  EXPECT_EQ(Config::HIGHESTRANK, 0);
  EXPECT_EQ(Config::CHARACTER, 0);
  EXPECT_EQ(Config::StatDistance, 0.0f);
  EXPECT_EQ(Config::StatTimeflight, 0.0f);
  EXPECT_FALSE(Config::greenBlood);
  EXPECT_FALSE(Config::AdPersonalised);
  EXPECT_TRUE(Config::checkLowFps);
  EXPECT_EQ(Config::SCENE, Config::SceneEnum::Game);
  // Device settings and the screen size.
  EXPECT_EQ(ke::Screen::sleepTimeout, ke::SleepTimeout::NeverSleep);
  EXPECT_EQ(ke::Application::targetFrameRate, 50);
  EXPECT_EQ(Config::ScreenWidth, ke::Screen::width());
  EXPECT_EQ(Config::ScreenHeight, ke::Screen::height());
  // The ratio is measured against a width of 1280, so a screen 1920 wide would give 1.5.
  EXPECT_FLOAT_EQ(Config::WidthRatio, float(ke::Screen::width()) / 1280.0f);
  EXPECT_TRUE(kv::CosSinFast::filled());
  // The two run-long objects, already moved out of the scene.
  ke::GameObject* clic = ke::GameObject::Find("ClicButton");
  ke::GameObject* third = ke::GameObject::Find("ThirdParty");
  ASSERT_NE(clic, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(clic->scene(), ke::Engine::Get().persistentScene());
  EXPECT_EQ(third->scene(), ke::Engine::Get().persistentScene());
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Apart from checklowfps, the saved values differ from what an empty store gives, so a key that is
// not read, or is copied to the wrong field, shows up as a mismatch.
TEST_F(StartUpTest, FilledStoreLandsInConfig) {
  Prefs::SetInt("stars", 42);
  Prefs::SetInt("coins", 12500);
  Prefs::SetInt("rank", 6100);
  Prefs::SetInt("highrank", 8000);
  Prefs::SetInt("character", 5);
  Prefs::SetFloat("distancekm", 12.5f);
  Prefs::SetFloat("flighttime", 3600.0f);
  Prefs::SetInt("lefthand", 0);
  // Flags are stored as ints, and 3 must read as true just as 1 does for the neighbouring flags.
  Prefs::SetInt("greenblood", 3);
  Prefs::SetInt("adpersonalised", 1);
  Prefs::SetInt("pad", 2);
  Prefs::SetInt("quality", -1);
  Prefs::SetInt("muteall", 1);
  Prefs::SetInt("checklowfps", 1);
  Prefs::Save();
  StartScene(Config::SceneEnum::Garage);
  EXPECT_EQ(Config::STARS, 42);
  EXPECT_EQ(Config::COINS, 12500);
  EXPECT_EQ(Config::RANK, 6100);
  EXPECT_EQ(Config::HIGHESTRANK, 8000);
  EXPECT_EQ(Config::CHARACTER, 5);
  EXPECT_FLOAT_EQ(Config::StatDistance, 12.5f);
  EXPECT_FLOAT_EQ(Config::StatTimeflight, 3600.0f);
  EXPECT_FALSE(Config::leftHand);
  EXPECT_TRUE(Config::greenBlood);
  EXPECT_TRUE(Config::AdPersonalised);
  EXPECT_EQ(Config::PadMode, 2);
  EXPECT_EQ(Config::Quality, -1);
  EXPECT_TRUE(Config::muteAll);
  EXPECT_TRUE(ke::AudioListener::pause);
  EXPECT_TRUE(Config::checkLowFps);
  EXPECT_EQ(Config::SCENE, Config::SceneEnum::Garage);
}

// Quality is held to -1..1 and PadMode to 0..2. For example, 5 and 7 read as 1 and 2 and log an
// error, while -1 and 2 are at the edge, pass unchanged and log nothing.
TEST_F(StartUpTest, OutOfRangeSettingsReadAsTheNearestValidValue) {
  struct Case {
    int quality, pad;
    int wantQuality, wantPad;
    bool logged;
  } cases[] = {
      {1, 0, 1, 0, false}, {-1, 2, -1, 2, false}, {5, 7, 1, 2, true}, {-3, -1, -1, 0, true}, {2, 3, 1, 2, true},
  };
  for (const auto& c : cases) {
    Prefs::SetInt("quality", c.quality);
    Prefs::SetInt("pad", c.pad);
    errors.clear();
    // Called directly because the scene path loads preferences only once per run, and here each
    // case needs a fresh read.
    kv::StartUp::LoadSavedProgress();
    EXPECT_EQ(Config::Quality, c.wantQuality) << c.quality;
    EXPECT_EQ(Config::PadMode, c.wantPad) << c.pad;
    EXPECT_EQ(!errors.empty(), c.logged) << c.quality << "/" << c.pad;
    errors.clear();  // read here
    // The store keeps what was saved; nothing is lost.
    EXPECT_EQ(Prefs::GetInt("quality"), c.quality);
  }
  // A key saved with another type reads as its default.
  Prefs::SetInt("quality", 1);
  Prefs::SetString("pad", "two");
  kv::StartUp::LoadSavedProgress();
  EXPECT_EQ(Config::PadMode, 1);
}

// Separates the work done once per run from the work done at each scene start, by changing the
// store and Config between loads and seeing which changes are picked up.
TEST_F(StartUpTest, OncePerRunPartRunsOnceAndTheSceneStartEveryTime) {
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("Menu"));
  Step(3);
  EXPECT_EQ(Config::STARS, 0);
  EXPECT_TRUE(Config::checkLowFps);
  // Progress changed in the store behind Config's back, and the watchdog
  // has shown its second dialog.
  Prefs::SetInt("stars", 77);
  Prefs::SetInt("checklowfps", 2);
  // A marker width: if the device settings were applied again on the next load, the real screen
  // width would replace it.
  Config::ScreenWidth = 640;
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("Garage"));
  Step(3);
  EXPECT_EQ(Config::STARS, 0) << "preferences are loaded once per run";
  EXPECT_EQ(Config::ScreenWidth, 640) << "device settings are applied once per run";
  // The stored 2 reads as false, whereas 1 or a missing key reads as true. The changed value
  // arrives although stars, changed at the same moment, does not.
  EXPECT_FALSE(Config::checkLowFps) << "every scene start re-reads checklowfps";
  EXPECT_EQ(Config::SCENE, Config::SceneEnum::Garage);
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("Menu"));
  Step(3);
  EXPECT_FALSE(Config::checkLowFps);
  // The Menu scene reports itself as SceneEnum::Game, so the scene's name and the enum value are
  // not the same word.
  EXPECT_EQ(Config::SCENE, Config::SceneEnum::Game);
  // Menu has been loaded twice by now, and a second copy of either run-long object would raise the
  // count to 2.
  EXPECT_EQ(CountNamed("ClicButton"), 1);
  EXPECT_EQ(CountNamed("ThirdParty"), 1);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Records what Config held when it was created.
class ConfigProbe : public ke::Component {
 public:
  void Awake() override { coinsSeen = Config::COINS; }
  // Starts at -1 so that a probe that did not wake can be told from one that woke and saw 0 coins.
  int coinsSeen = -1;
};

TEST_F(StartUpTest, StartUpRunsBeforeTheRestOfItsScene) {
  ke::Registry::Class<ConfigProbe, ke::Component>("ConfigProbe");
  Prefs::SetInt("coins", 900);
  // Built as a scene is: the probe comes first in the data.
  auto& engine = ke::Engine::Get();
  engine.BeginBuild();
  ke::GameObject* probeGo = Make("Probe");
  auto* probe = probeGo->AddComponent<ConfigProbe>();
  ke::GameObject* startGo = Make("StartUp");
  startGo->AddComponent<kv::StartUp>();
  engine.EndBuild();
  // The probe is listed first here as well, so seeing 900 means start-up woke ahead of it in spite
  // of both orders.
  engine.ActivateTrees({probeGo, startGo});
  EXPECT_EQ(probe->coinsSeen, 900);
}

// MyCharacterGO is a handle rather than a plain pointer: once the scene that held the officer is
// replaced, get() gives null instead of a stale address.
TEST_F(StartUpTest, SceneSingletonOfAnUnloadedSceneReadsAbsent) {
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
  ke::GameObject* officer = Make("Officer");
  Config::MyCharacterGO = officer;
  EXPECT_EQ(Config::MyCharacterGO.get(), officer);
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("Menu"));
  EXPECT_EQ(Config::MyCharacterGO.get(), nullptr);
  // The run-long objects survived the switch.
  EXPECT_NE(ke::GameObject::Find("ClicButton"), nullptr);
}

TEST_F(StartUpTest, ScenesStartHeadlessWithoutErrors) {
  for (const char* scene : {"Menu", "FreeFlight", "Garage"}) {
    ASSERT_TRUE(ke::Engine::Get().LoadSceneNow(scene)) << scene;
    // Fifty fixed frames of 0.02 s make one second of play, enough to run the updates as well as
    // the wake calls.
    Step(50);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
