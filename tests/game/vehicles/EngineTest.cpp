// The airplane engine's hold-to-start, its fades and the hold label, on the
// light airplane template at 60 frames a second.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/core/ParticleSystemExtension.h"
#include "game/vehicles/EngineTuto.h"
#include "tests/game/vehicles/AircraftFixture.h"

namespace {

// Passed to every Step and Simulate here, so the fades and holds are measured at this frame
// length.
constexpr float kFrame = 1.0f / 60.0f;

// Every test starts with the light airplane taken and its engine cold. The pointers are borrowed
// from the airplane, and smoke is the first entry of the engine's smoke list, standing for the
// fades in general.
class AircraftEngineTest : public kt::AircraftTest {
 protected:
  void SetUp() override {
    AircraftTest::SetUp();
    plane = Park(kLight);
    ASSERT_NE(plane, nullptr);
    Take(plane);
    engine = plane->MyEngine.get();
    ASSERT_NE(engine, nullptr);
    engine->SetEngine(false, true);  // taken with the engine running; start from cold
    smoke = engine->ParticleSmoke.at(0).particleSmoke.get();
    ASSERT_NE(smoke, nullptr);
  }
  // Leaves the button pressed; the caller releases it, since the release is what decides whether
  // the engine catches.
  void Hold(float seconds) {
    engine->OnClickStartEngine(true);
    Simulate(seconds, kFrame);
  }
  float SmokeRate() const { return kv::ParticleSystemExtension::GetEmissionRate(smoke); }

  kv::AircraftPhysics* plane = nullptr;
  kv::Engine* engine = nullptr;
  ke::ParticleSystem* smoke = nullptr;
};

TEST_F(AircraftEngineTest, CatchesOnlyWhenReleasedPastTheThreshold) {
  struct Case {
    float hold;
    bool failure;
    bool catches;
  };
  // The threshold is reached after about 1.72 s of holding: 1.5 s falls short, 2.0 s is past it,
  // and 4.0 s is well past it but the failure flag still keeps the engine from catching.
  for (const Case& c : {Case{1.5f, false, false}, Case{2.0f, false, true}, Case{4.0f, true, false}}) {
    SCOPED_TRACE(c.hold);
    // The cases share one engine, so each begins by forcing it cold; otherwise the engine caught
    // in the second case would still run in the third.
    engine->SetEngine(false, true);
    engine->isFailure = c.failure;
    Hold(c.hold);
    EXPECT_TRUE(plane->AudioStartProp->isPlaying());
    EXPECT_GT(SmokeRate(), 0.0f);
    engine->OnClickStartEngine(false);
    // Checked with no step in between: the outcome is settled inside the release call, and only
    // the sounds, smoke and progress need the time simulated below.
    EXPECT_EQ(engine->EngineOn, c.catches);
    EXPECT_EQ(plane->GetEngineOn(), c.catches);
    Simulate(3.0f, kFrame);
    if (c.catches) {
      EXPECT_TRUE(plane->AudioLoopProp->isPlaying());
      EXPECT_FALSE(plane->AudioStartProp->isPlaying());  // faded out
      // The hold went past the threshold, yet a caught engine settles back on it instead of
      // staying where the release left it.
      EXPECT_NEAR(engine->currentStarting, engine->seuilRatioToStart, 0.002f);
    } else {
      // The progress falls back and the smoke fades away.
      EXPECT_FLOAT_EQ(engine->currentStarting, 0.0f);
      EXPECT_FLOAT_EQ(SmokeRate(), 0.0f);
      EXPECT_FALSE(smoke->emission.enabled);
      EXPECT_FALSE(plane->AudioStartProp->isPlaying());
    }
  }
}

TEST_F(AircraftEngineTest, ProgressTrailsTheHoldAndReachesTheThresholdAfterAboutOnePointSevenSeconds) {
  engine->OnClickStartEngine(true);
  float t = 0.0f;
  // The 5 s limit turns a progress that never arrives into a failed check rather than an endless
  // loop.
  while (engine->currentStarting < engine->seuilRatioToStart && t < 5.0f) {
    Step(1, kFrame);
    t += kFrame;
  }
  EXPECT_NEAR(t, 1.72f, 0.05f);
}

TEST_F(AircraftEngineTest, PressingWithTheThrottleOpenStartsFromTheCommand) {
  plane->currentThrustCmd = 0.8f;
  engine->OnClickStartEngine(true);
  // The goal takes over the open throttle in the call itself, before a frame has run.
  EXPECT_FLOAT_EQ(engine->goalStarting, 0.8f);
}

TEST_F(AircraftEngineTest, AnInitialSwitchGoesStraightToTheEndValues) {
  engine->SetEngine(true, true);
  EXPECT_FLOAT_EQ(engine->currentStarting, engine->seuilRatioToStart);
  EXPECT_FLOAT_EQ(engine->fAiguille, engine->seuilRatioToStart);
  EXPECT_FLOAT_EQ(SmokeRate(), engine->maxParticleSmoke);
  // Off from a standstill: a fade of zero length ends at once.
  engine->SetEngine(false, true);
  EXPECT_FLOAT_EQ(engine->currentStarting, 0.0f);
  EXPECT_FLOAT_EQ(SmokeRate(), 0.0f);
  EXPECT_FALSE(smoke->emission.enabled);
}

TEST_F(AircraftEngineTest, FlamesGrowWhenItCatchesAndShrinkAwayWhenStopped) {
  ke::Transform* flame = engine->TextureFireEngine.get();
  ASSERT_NE(flame, nullptr);
  engine->SetEngine(true, false);
  // The flame object is switched on by the call, before it has had time to grow.
  EXPECT_TRUE(flame->gameObject->activeSelf());
  Simulate(0.6f, kFrame);
  EXPECT_FLOAT_EQ(flame->localScale().x, 1.0f);
  engine->OnClickStopEngine(true);
  EXPECT_FALSE(engine->EngineOn);
  // Half a second into the stop the flame must be between its two sizes, which rules out an
  // instant switch; at 1.1 s in all it must be gone. EngineOn, by contrast, drops at once.
  Simulate(0.5f, kFrame);
  EXPECT_GT(flame->localScale().x, 0.0f);
  EXPECT_LT(flame->localScale().x, 1.0f);
  Simulate(0.6f, kFrame);
  EXPECT_FALSE(flame->gameObject->activeSelf());
}

TEST_F(AircraftEngineTest, SmokeIsHiddenAtTheLowestQuality) {
  // Quality is static and read while stepping, so one frame has to pass before the smoke container
  // follows. The test ends with it back at 0.
  kv::Config::Quality = -1;
  Step(1, kFrame);
  EXPECT_FALSE(engine->SmokeContainter->activeSelf());
  kv::Config::Quality = 0;
  Step(1, kFrame);
  EXPECT_TRUE(engine->SmokeContainter->activeSelf());
}

TEST_F(AircraftEngineTest, HoldLabelCountsDownTheSecondsToHold) {
  ke::GameObject* go = Make("HoldLabel");
  auto* text = go->AddComponent<ke::Text>();
  // The object is inactive while the component is added, so TutoHoldText is already set when it
  // wakes; the time and label are checked right after activation, without a step.
  go->SetActive(false);
  auto* tuto = go->AddComponent<kv::EngineTuto>();
  tuto->TutoHoldText = text;
  go->SetActive(true);
  EXPECT_NEAR(tuto->timeToStart, 1.82f, 1e-4f);
  EXPECT_EQ(text->text, "Hold for <color=orange>2 sec</color>");
  tuto->Hold(true);
  // One second of the 1.82 s is used up, so 0.82 s remain and the label reads 1 sec. Letting go
  // early puts the full count back.
  Simulate(1.0f, kFrame);
  EXPECT_EQ(text->text, "Hold for <color=orange>1 sec</color>");
  tuto->Hold(false);
  EXPECT_EQ(text->text, "Hold for <color=orange>2 sec</color>");
  tuto->Hold(true);
  // Two seconds exceed the 1.82 s needed, so the engine counts as on, and from then on a release
  // no longer restores the countdown.
  Simulate(2.0f, kFrame);
  EXPECT_TRUE(tuto->EngineOn);
  EXPECT_EQ(text->text, kv::EngineTuto::kEngineOnText);
  tuto->Hold(false);
  EXPECT_EQ(text->text, kv::EngineTuto::kEngineOnText);
}

}  // namespace
