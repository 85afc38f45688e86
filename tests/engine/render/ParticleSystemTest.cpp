/*
 * Checks emission, lifetime, playback state and parent-child control of particle systems by
 * running simulated time and counting live particles. MakeSystem configures each system on a
 * deactivated object and only then activates it, so play-on-awake acts on the finished settings.
 * Within a test the steps build on each other: an expected count depends on the particles left by
 * the steps before it.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

namespace kt {
namespace {

// 50 particles a second at 50 frames a second: one a frame, each living just
// under two seconds (100 frames), so counts never sit on a frame boundary.
class ParticleSystemTest : public EngineTest {
 protected:
  ke::ParticleSystem* MakeSystem(bool loop = true, bool playOnAwake = true) {
    ke::GameObject* go = Make("Smoke");
    go->SetActive(false);
    auto* ps = go->AddComponent<ke::ParticleSystem>();
    ps->main.loop = loop;
    ps->main.playOnAwake = playOnAwake;
    ps->main.startLifetime = 1.99f;
    ps->main.duration = 1.0f;
    ps->emission.rateOverTime = 50.0f;
    go->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
  ke::ParticleSystem* ps = MakeSystem();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  Simulate(1.0f);
  EXPECT_EQ(ps->particleCount(), 50);
  Simulate(2.0f);
  EXPECT_EQ(ps->particleCount(), 100);  // steady state: rate x lifetime

  // Emission off: no new particles, the live ones die out, still playing.
  ps->emission.enabled = false;
  // The 100 live particles have ages spread evenly up to 1.99 s, so one second without emission
  // removes the older 50. A further 1.1 s makes 2.1 s, longer than a whole lifetime, and none
  // remain.
  Simulate(1.0f);
  EXPECT_EQ(ps->particleCount(), 50);
  Simulate(1.1f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());

  ps->emission.enabled = true;
  ps->emission.rateOverTime.SetConstant(100.0f);
  Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(ParticleSystemTest, StopPauseClearAndPlay) {
  ke::ParticleSystem* ps = MakeSystem();
  Simulate(1.0f);
  ps->Pause();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isPaused());
  // Three seconds is longer than a lifetime, so an unchanged count shows that ages stand still as
  // well as emission.
  Simulate(3.0f);
  EXPECT_EQ(ps->particleCount(), 50);  // frozen
  ps->Play();                          // resumes
  EXPECT_TRUE(ps->isPlaying());

  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  // The 50 particles were 0 to 1 s old at Stop; after 1.5 s they are 1.5 to 2.5 s old, and those
  // past 1.99 s are gone.
  Simulate(1.5f);
  EXPECT_EQ(ps->particleCount(), 25);  // the older half died, none added
  Simulate(0.6f);
  EXPECT_TRUE(ps->isStopped());

  ps->Play();
  Simulate(0.2f);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop(true, ke::ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, OneShotSystemStopsEmittingAtItsDurationAndEndsWithItsLastParticle) {
  ke::ParticleSystem* ps = MakeSystem(false);
  // One second at 50 a second plus the burst of 7 gives 57. At 1.5 s the oldest is still under
  // 1.99 s, so none has died yet.
  ps->emission.bursts.push_back({0.5f, 7});
  Simulate(1.5f);
  EXPECT_EQ(ps->particleCount(), 57);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  Simulate(2.0f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, ChildrenFollowAndPlayOnAwakeIsHonoured) {
  ke::ParticleSystem* parent = MakeSystem(true, false);
  ke::ParticleSystem* child = MakeSystem(true, false);
  child->transform->SetParent(parent->transform);
  EXPECT_FALSE(parent->isPlaying());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  // Passing false stops the parent alone; the default argument takes the children along.
  parent->Stop(false);
  EXPECT_TRUE(child->isPlaying());
  parent->Stop();
  EXPECT_FALSE(child->isPlaying());

  // Re-enabling a play-on-awake system starts it afresh.
  ke::ParticleSystem* fx = MakeSystem();
  Simulate(1.0f);
  fx->gameObject->SetActive(false);
  fx->gameObject->SetActive(true);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_TRUE(fx->isPlaying());
}

}  // namespace
}  // namespace kt
