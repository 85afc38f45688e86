// The low-frame-rate watchdog on game time: slow playing seconds open the
// dialog on the 11th, accepting drops to the low level for the run only.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "game/core/Config.h"
#include "game/core/Fps.h"
#include "game/core/ManageQuality.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;

// Puts a quality manager and the watchdog in one scene and leaves the game in step 1, the playing
// state, with the level at 0. The tests then choose only the frame length, and the watchdog sees
// whole game seconds pass.
class FpsTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    // Marks the first launch as done, so the manager skips its device-tier test and cannot lower
    // the starting level by itself.
    ke::Prefs::SetInt("FirstLaunchQuality", 1);
    quality = Make("Quality")->AddComponent<kv::ManageQuality>();
    fps = Make("Fps")->AddComponent<kv::Fps>();
    Step(1);
    Config::Step = 1;
  }

  kv::ManageQuality* quality = nullptr;
  kv::Fps* fps = nullptr;
};

// 20 frames a second is below the 24 threshold; 50 is not.
constexpr float kSlow = 0.05f;
constexpr float kFast = 0.02f;

TEST_F(FpsTest, ElevenSlowPlayingSecondsOpenTheDialog) {
  // Ten whole seconds end within 10.5, which leaves the count one short of the dialog. The next
  // 1.5 seconds complete the eleventh.
  Simulate(10.5f, kSlow);
  EXPECT_EQ(Config::Step, 1);
  EXPECT_EQ(fps->countLowFps, 10);
  Simulate(1.5f, kSlow);
  EXPECT_EQ(Config::Step, 33);
  EXPECT_FALSE(Config::checkLowFps);
  EXPECT_EQ(ke::Prefs::GetInt("checklowfps", 0), 1);
  EXPECT_FLOAT_EQ(ke::Time::timeScale, 0.0f);
  EXPECT_TRUE(ke::AudioListener::pause);

  // Time stopped: no second ends, nothing more is counted.
  Step(200, kSlow);
  EXPECT_EQ(fps->countLowFps, 11);

  fps->onClick_FpsIncreasePerf();
  EXPECT_EQ(Config::Step, 5);
  EXPECT_EQ(Config::Quality, -1);
  EXPECT_FLOAT_EQ(Config::ObjectDistance, 700.0f);
  EXPECT_FALSE(ke::Prefs::HasKey("quality"));  // this run only
  EXPECT_FLOAT_EQ(ke::Time::timeScale, 1.0f);
  EXPECT_FALSE(ke::AudioListener::pause);

  // Disarmed for the rest of the run.
  Config::Quality = 0;
  // Level and step are both back in the counting state, so only the cleared checkLowFps can keep
  // the dialog shut.
  Config::Step = 1;
  Simulate(15.0f, kSlow);
  EXPECT_EQ(Config::Step, 1);
}

TEST_F(FpsTest, SlowSecondsNeedNotBeConsecutive) {
  Simulate(6.0f, kSlow);
  Simulate(3.0f, kFast);
  // The range allows one second either way, because the second in progress at a change of frame
  // rate may fall on either side.
  EXPECT_GE(fps->countLowFps, 5);
  EXPECT_LE(fps->countLowFps, 7);
  EXPECT_EQ(Config::Step, 1);
  Simulate(8.0f, kSlow);
  EXPECT_EQ(Config::Step, 33);
}

TEST_F(FpsTest, OnlySlowPlayAtMediumOrHighCounts) {
  struct Case {
    const char* what;
    int quality, step;
    bool armed;
    float dt;
  } cases[] = {
      {"low level", -1, 1, true, kSlow},
      {"waiting for the first input", 0, 5, true, kSlow},
      {"disarmed at start-up", 0, 1, false, kSlow},
      {"fast enough", 1, 1, true, kFast},
  };
  // Each row breaks a single condition for counting. Fifteen seconds would pass the eleventh slow
  // one if that condition were ignored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config::Quality = c.quality;
    Config::Step = c.step;
    Config::checkLowFps = c.armed;
    fps->countLowFps = 0;
    Simulate(15.0f, c.dt);
    EXPECT_EQ(fps->countLowFps, 0);
    EXPECT_EQ(Config::Step, c.step);
  }
}

TEST_F(FpsTest, DecliningKeepsTheLevelAndMutedAudioStaysPaused) {
  Config::muteAll = true;
  fps->ShowCheckFpsDialog();
  fps->onClick_FpsNo();
  EXPECT_EQ(Config::Step, 5);
  EXPECT_EQ(Config::Quality, 0);
  EXPECT_TRUE(ke::AudioListener::pause);
  EXPECT_FLOAT_EQ(ke::Time::timeScale, 1.0f);
}

}  // namespace
