/*
 * Checks how audio sources advance, pause, loop, fade and load their clips on the engine's
 * simulated clock. A test typically takes a configured source from the fixture, moves time with
 * Simulate, and reads back the position, the playing state or the computed volume. The shared tone
 * lasts one second, so at pitch 1 the position equals the seconds simulated since Play. Listener
 * pause, listener volume and the time scale are static state, so setting them reaches beyond a
 * single source.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

class AudioSourceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tone = ke::AudioClip::CreateTone("beep", 440.0f, 1.0f);
  }
  void TearDown() override {
    // The WAV test installs a sink that captures a local vector by reference, so it has to be gone
    // once the test body has returned.
    ke::Log::SetSink(nullptr);
    EngineTest::TearDown();
  }
  ke::AudioSource* MakeSource(bool ignorePause = false) {
    // The object stays inactive while the component is configured. Added to an active object, the
    // source could start before playOnAwake is cleared, since that flag is on by default.
    ke::GameObject* go = Make("Speaker");
    go->SetActive(false);
    auto* s = go->AddComponent<ke::AudioSource>();
    s->clip = tone;
    s->playOnAwake = false;
    s->ignoreListenerPause = ignorePause;
    go->SetActive(true);
    return s;
  }
  ke::AudioClipPtr tone;
};

TEST_F(AudioSourceTest, PlaysToTheClipsEndScaledByPitchOrLoops) {
  EXPECT_NEAR(tone->length(), 1.0f, 1e-4f);
  ke::AudioSource* s = MakeSource();
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Simulate(0.5f);
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
  // 0.5 + 0.52 = 1.02 s runs past the one-second clip, which stops the voice and rewinds its
  // position to 0.
  Simulate(0.52f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);

  s->pitch = 2.0f;
  s->Play();
  // Pitch 2 consumes two clip seconds per second: 0.4 s reaches 0.8, and 0.12 s more would reach
  // 1.04, past the end.
  Simulate(0.4f);
  EXPECT_NEAR(s->time(), 0.8f, 1e-3f);
  Simulate(0.12f);
  EXPECT_FALSE(s->isPlaying());

  s->pitch = 1.0f;
  s->loop = true;
  s->Play();
  // A looping voice wraps instead of stopping: 2.5 s is two full passes plus 0.5 s.
  Simulate(2.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsSourcesThatDoNotIgnoreIt) {
  ke::AudioSource* world = MakeSource();
  ke::AudioSource* menu = MakeSource(true);
  world->Play();
  menu->Play();
  Simulate(0.2f);
  // From here only the menu source advances, from 0.2 to 0.6, while the world source keeps its
  // position at 0.2.
  ke::AudioListener::pause = true;
  Simulate(0.4f);
  EXPECT_NEAR(world->time(), 0.2f, 1e-3f);
  EXPECT_TRUE(world->isPlaying());  // held, not stopped
  EXPECT_TRUE(world->heldByListener());
  EXPECT_NEAR(menu->time(), 0.6f, 1e-3f);
  // Sounds started during the pause wait too, unless they ignore it.
  world->PlayOneShot(tone);
  // Long enough for the menu tone to end, and for the one-shot to have ended too had it not been
  // held.
  Simulate(2.0f);
  EXPECT_EQ(world->oneShots().size(), 1u);
  EXPECT_FALSE(menu->isPlaying());
  ke::AudioListener::pause = false;
  // The held voice picks up where it stopped: 0.2 + 0.3 = 0.5.
  Simulate(0.3f);
  EXPECT_NEAR(world->time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, PauseDelayOneShotsAndRealTime) {
  ke::AudioSource* s = MakeSource();
  s->Play();
  Simulate(0.2f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Simulate(0.5f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 1e-3f);

  // PlayDelayed starts over from 0 and counts as playing during the wait. After 0.4 + 0.3 s, less
  // the 0.5 s delay, the position is 0.2.
  s->PlayDelayed(0.5f);
  Simulate(0.4f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  Simulate(0.3f);
  EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
  s->Stop();

  // One-shots sound on top of the voice and end with their clip.
  auto shortClip = ke::AudioClip::CreateTone("tick", 880.0f, 0.1f);
  // The main voice is stopped, so isPlaying is true here only because of the one-shot, and turns
  // false when its 0.1 s are over.
  s->PlayOneShot(shortClip, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  ASSERT_EQ(s->oneShots().size(), 1u);
  EXPECT_FLOAT_EQ(s->oneShots()[0].volumeScale, 0.5f);
  Simulate(0.12f);
  EXPECT_FALSE(s->isPlaying());

  // Audio runs on real time: slow motion does not stretch it.
  ke::Time::timeScale = 0.22f;
  s->Play();
  // Scaled time would move only 0.5 * 0.22 = 0.11 s here.
  Simulate(0.5f);
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisableStops) {
  // Built by hand because MakeSource turns playOnAwake off, and this test relies on its default.
  ke::GameObject* go = Make("Siren");
  go->SetActive(false);
  auto* s = go->AddComponent<ke::AudioSource>();
  s->clip = tone;
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeFollowsMuteListenerVolumeAndRollOff) {
  ke::AudioSource* s = MakeSource();
  s->volume = 0.8f;
  s->minDistance = 10.0f;
  s->maxDistance = 110.0f;
  // Full volume holds up to minDistance. Logarithmic roll-off then gives 0.8 * 10 / 40 = 0.2, and
  // linear gives 0.8 * (110 - 60) / 100 = 0.4, reaching 0 from maxDistance on. A blend of 0.5
  // averages the flat 0.8 with the rolled-off 0 to 0.4.
  const struct {
    float blend;
    ke::AudioRolloffMode mode;
    float distance, volume;
  } cases[] = {
      {0.0f, ke::AudioRolloffMode::Logarithmic, 500.0f, 0.8f},  // flat ignores distance
      {1.0f, ke::AudioRolloffMode::Logarithmic, 5.0f, 0.8f},   {1.0f, ke::AudioRolloffMode::Logarithmic, 40.0f, 0.2f},
      {1.0f, ke::AudioRolloffMode::Linear, 60.0f, 0.4f},       {1.0f, ke::AudioRolloffMode::Linear, 200.0f, 0.0f},
      {0.5f, ke::AudioRolloffMode::Linear, 200.0f, 0.4f},
  };
  for (const auto& c : cases) {
    s->spatialBlend = c.blend;
    s->rolloffMode = c.mode;
    EXPECT_NEAR(s->VolumeAt({c.distance, 0, 0}), c.volume, 1e-4f) << c.distance;
  }
  s->spatialBlend = 0.0f;
  // Listener volume multiplies the source's own: 0.8 * 0.5 = 0.4.
  ke::AudioListener::volume = 0.5f;
  EXPECT_NEAR(s->VolumeAt({}), 0.4f, 1e-4f);
  s->mute = true;
  EXPECT_EQ(s->VolumeAt({}), 0.0f);
}

TEST_F(AudioSourceTest, WavFilesLoadByNameAndMissingOnesGiveSilence) {
  // The process id keeps test runs in parallel from sharing a directory.
  const fs::path root = fs::temp_directory_path() / ("kestovan-audio-" + std::to_string(::getpid()));
  fs::create_directories(root / "audio");
  ke::Engine::Get().SetAssetsRoot(root.string());
  ke::AudioClip::ClearCache();
  const auto bytes = ke::AudioClip::EncodeWav(*ke::AudioClip::CreateTone("horn", 300.0f, 0.25f, 0.5f, 8000));
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before Load reads it.
  std::ofstream(root / "audio/horn.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  std::ofstream(root / "audio/bad.wav") << "RIFF....WAVEjunk";

  auto horn = ke::AudioClip::Load("horn");
  EXPECT_EQ(horn->frequency, 8000);
  EXPECT_NEAR(horn->length(), 0.25f, 1e-3f);
  // Compares pointers: a second load of the same name returns the cached clip.
  EXPECT_EQ(ke::AudioClip::Load("horn"), horn);

  std::vector<std::string> errors;
  ke::Log::SetSink([&](bool e, const std::string& l) {
    if (e) errors.push_back(l);
  });
  // A failed load still returns a usable one-second clip carrying the requested name, so callers
  // get no null; the two names log two errors in total.
  for (const char* name : {"missing", "bad"}) {
    auto c = ke::AudioClip::Load(name);
    EXPECT_EQ(c->name, name);
    EXPECT_NEAR(c->length(), 1.0f, 1e-3f);
  }
  EXPECT_EQ(errors.size(), 2u);
  // Drops the clips cached from this directory before it is deleted.
  ke::AudioClip::ClearCache();
  fs::remove_all(root);
}

}  // namespace
}  // namespace kt
