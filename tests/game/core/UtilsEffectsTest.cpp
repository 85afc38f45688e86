// The timed effects of Utils over fixed frames of 0.02 s.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/ParticleSystemExtension.h"
#include "game/core/Utils.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::ParticleSystemExtension;
using kv::Utils;

// Counts enables, to see a deactivate-then-activate restart.
class EnableCounter : public ke::Component {
 public:
  void OnEnable() override { ++enables; }
  int enables = 0;
};

// Runs the effects as coroutines on a host that sits on its own object. Keeping the host apart
// from the sound, particles or text means that destroying or deactivating a target does not also
// stop the coroutine by removing its owner.
class UtilsEffectsTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    host = Make("Host")->AddComponent<ke::Component>();
    Step(1);  // a frame has run, so deltaTime is the fixed frame time
  }
  ke::Component* host = nullptr;
};

TEST_F(UtilsEffectsTest, AudioFadeOutLowersThenStopsAndRestoresTheVolume) {
  auto* src = Make("Music")->AddComponent<ke::AudioSource>();
  src->clip = ke::AudioClip::CreateSilent("music", 30.0f);
  src->loop = true;
  src->volume = 0.8f;
  src->Play();
  host->StartCoroutine(Utils::AudioFadeOut(src, 1.0f));
  // StartCoroutine runs up to the first yield straight away. One frame lowers the volume by 0.8 *
  // 0.02 / 1.0 = 0.016, and the 25 frames that follow bring it to about 0.384, within the
  // tolerance around 0.4.
  EXPECT_NEAR(src->volume, 0.8f - 0.016f, 1e-5f);  // the first step is in the starting frame
  Simulate(0.5f);
  EXPECT_NEAR(src->volume, 0.4f, 0.02f);
  EXPECT_TRUE(src->isPlaying());
  Simulate(0.6f);
  EXPECT_FALSE(src->isPlaying());
  // The starting volume is put back after the stop, so the same source is audible the next time it
  // plays.
  EXPECT_FLOAT_EQ(src->volume, 0.8f);
}

TEST_F(UtilsEffectsTest, AudioFadeOutFreezesAtTimeScaleZeroAndEndsAtOnceWithNoFadeTime) {
  auto* src = Make("Music")->AddComponent<ke::AudioSource>();
  src->clip = ke::AudioClip::CreateSilent("music", 30.0f);
  src->Play();
  ke::Time::timeScale = 0.0f;
  // One frame must pass for deltaTime to become zero; without it the first step of the fade would
  // still use the old frame time and lower the volume.
  Step(1);
  host->StartCoroutine(Utils::AudioFadeOut(src, 1.0f));
  Simulate(2.0f);
  EXPECT_FLOAT_EQ(src->volume, 1.0f);
  EXPECT_TRUE(src->isPlaying());
  ke::Time::timeScale = 1.0f;
  // This frame brings deltaTime back, but it may also advance the frozen fade. That is why the
  // fade is then stopped and the volume reset before the second case.
  Step(1);
  host->StopAllCoroutines();
  src->volume = 1.0f;
  // A fade time of zero must finish inside the StartCoroutine call, with the source stopped and
  // its volume as before.
  host->StartCoroutine(Utils::AudioFadeOut(src, 0.0f));
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->volume, 1.0f);
}

// The rate moves by maxParticle * 0.02 / fadeTime each frame. Fading in over 1 s to 100 adds 2 per
// frame, and 26 steps, counting the one in the starting frame, give 52. Fading out over 2 s
// removes 1 per frame. Both ends are exact: 100 with emission on, then 0 with the system stopped
// and emission off.
TEST_F(UtilsEffectsTest, ParticleFadesRampTheRateAndSwitchEmission) {
  auto* ps = Make("Smoke")->AddComponent<ke::ParticleSystem>();
  ps->Stop();
  ParticleSystemExtension::SetEmissionRate(ps, 0.0f);
  host->StartCoroutine(Utils::ParticleFadeIn(ps, 1.0f, 100.0f));
  EXPECT_TRUE(ps->isPlaying());
  Simulate(0.5f);
  EXPECT_NEAR(ParticleSystemExtension::GetEmissionRate(ps), 52.0f, 2.5f);
  Simulate(0.6f);
  EXPECT_FLOAT_EQ(ParticleSystemExtension::GetEmissionRate(ps), 100.0f);
  EXPECT_TRUE(ParticleSystemExtension::IsEmissioning(ps));

  host->StartCoroutine(Utils::ParticleFadeOut(ps, 2.0f, 100.0f));
  Simulate(1.0f);
  EXPECT_NEAR(ParticleSystemExtension::GetEmissionRate(ps), 48.0f, 2.5f);
  EXPECT_TRUE(ps->isPlaying());
  Simulate(1.1f);
  EXPECT_FLOAT_EQ(ParticleSystemExtension::GetEmissionRate(ps), 0.0f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->emission.enabled);
}

TEST_F(UtilsEffectsTest, ParticleFadesWithoutAPositiveStepEndAtOnce) {
  auto* ps = Make("Smoke")->AddComponent<ke::ParticleSystem>();
  ParticleSystemExtension::SetEmissionRate(ps, 40.0f);
  // A zero time, a negative time and a zero maximum all lack a usable positive step, and a loop
  // waiting for the rate to reach its end might not finish.
  struct Case {
    float fadeTime, maxParticle;
  } cases[] = {{0.0f, 100.0f}, {-1.0f, 100.0f}, {1.0f, 0.0f}};
  for (const auto& c : cases) {
    // The previous case left emission off and the rate at 0, so both are set again; otherwise the
    // next case would start where it should end.
    ParticleSystemExtension::EnableEmission(ps, true);
    ParticleSystemExtension::SetEmissionRate(ps, 40.0f);
    host->StartCoroutine(Utils::ParticleFadeOut(ps, c.fadeTime, c.maxParticle));
    EXPECT_FLOAT_EQ(ParticleSystemExtension::GetEmissionRate(ps), 0.0f) << c.fadeTime << "/" << c.maxParticle;
    EXPECT_FALSE(ps->isPlaying());
  }
  host->StartCoroutine(Utils::ParticleFadeIn(ps, 0.0f, 70.0f));
  EXPECT_FLOAT_EQ(ParticleSystemExtension::GetEmissionRate(ps), 70.0f);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ke::Engine::Get().runningCoroutineCount(), 0u);
}

TEST_F(UtilsEffectsTest, EffectsEndQuietlyWhenTheirTargetIsDestroyed) {
  auto* ps = Make("Smoke")->AddComponent<ke::ParticleSystem>();
  auto* src = Make("Music")->AddComponent<ke::AudioSource>();
  auto* txt = Make("Label")->AddComponent<ke::Text>();
  host->StartCoroutine(Utils::ParticleFadeIn(ps, 5.0f, 100.0f));
  host->StartCoroutine(Utils::AudioFadeOut(src, 5.0f));
  host->StartCoroutine(Utils::TextFromTo(0, 100, txt, "", false, 0.1f, 0.0f));
  // Two frames put the three effects in mid-course, so the targets vanish while the coroutines
  // still have work left. The host stays alive, so the count can reach zero only if each coroutine
  // ends by itself.
  Step(2);
  ke::Object::Destroy(ps->gameObject);
  ke::Object::Destroy(src->gameObject);
  ke::Object::Destroy(txt->gameObject);
  Step(3);
  EXPECT_EQ(ke::Engine::Get().runningCoroutineCount(), 0u);
}

TEST_F(UtilsEffectsTest, DesactiveThenActiveRestartsTheObject) {
  ke::GameObject* go = Make("Panel");
  auto* counter = go->AddComponent<EnableCounter>();
  // Adding the component to an active object enables it once, so the restart must raise the count
  // to exactly 2.
  ASSERT_EQ(counter->enables, 1);
  host->StartCoroutine(Utils::DesactiveThenActive(go));
  EXPECT_FALSE(go->activeSelf());
  Step(1);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(counter->enables, 2);
  Step(2);
  EXPECT_EQ(ke::Engine::Get().runningCoroutineCount(), 0u);
}

TEST_F(UtilsEffectsTest, TextFromToCountsUpOnGameTime) {
  auto* txt = Make("Coins")->AddComponent<ke::Text>();
  // The 0.6 is a speed, not a duration: each second covers 0.6 of the range, so the count takes 1
  // / 0.6, about 1.67 s. After 1.6 s the text must still be short of the end, and after 1.7 s it
  // must show the final number.
  host->StartCoroutine(Utils::TextFromTo(0, 12345, txt, "", true, 0.6f, 0.0f));
  EXPECT_EQ(txt->text, "148");  // floor(12345 * 0.012) in the starting frame
  Simulate(1.0f);
  EXPECT_NE(txt->text, "12 345");
  Simulate(0.6f);
  EXPECT_NE(txt->text, "12 345");
  Simulate(0.1f);  // about 1.67 s in all
  EXPECT_EQ(txt->text, "12 345");

  // Frozen with the time scale, delay included.
  auto* rank = Make("Rank")->AddComponent<ke::Text>();
  rank->text = "-";
  ke::Time::timeScale = 0.0f;
  host->StartCoroutine(Utils::TextFromTo(0, 400, rank, "+", false, 1.0f, 0.5f));
  Simulate(3.0f);
  EXPECT_EQ(rank->text, "-");
  ke::Time::timeScale = 1.0f;
  // Ends just short of the 0.5 s delay, so the old text must still stand. The next 0.1 s crosses
  // it and the prefix appears, and at speed 1 the count needs about one more second.
  Simulate(0.48f);
  EXPECT_EQ(rank->text, "-");
  Simulate(0.1f);
  EXPECT_EQ(rank->text.substr(0, 1), "+");
  Simulate(1.1f);
  EXPECT_EQ(rank->text, "+400");
}

}  // namespace
