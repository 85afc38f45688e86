#pragma once
// AudioSource: playback state of one voice plus its one-shots, advanced each
// frame by real (unscaled) time x pitch, the way the sound card plays it.
// Sources stand still while AudioListener::pause is set, unless
// ignoreListenerPause. The viewer reads the state and plays the samples.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace ke {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  bool ignoreListenerPause = false;
  bool bypassEffects = false;
  float spatialBlend = 0.0f;  // 0 flat, 1 fully 3-D
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float dopplerLevel = 1.0f;
  float spread = 0.0f;
  int priority = 128;
  float panStereo = 0.0f;

  void Play();
  void PlayDelayed(float seconds);
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

  // The clip or a one-shot is sounding (or waiting out a delay). False while
  // paused by Pause(); stays true while held by the listener pause.
  bool isPlaying() const;
  bool isPaused() const { return m_paused; }
  // Seconds into the clip.
  float time() const { return m_time; }
  void SetTime(float seconds);
  // Held by AudioListener::pause right now.
  bool heldByListener() const;

  struct OneShot {
    AudioClipPtr clip;
    float volumeScale = 1.0f;
    float time = 0.0f;
    uint32_t id = 0;
  };
  const std::vector<OneShot>& oneShots() const { return m_oneShots; }
  // Bumped by each Play/PlayDelayed, so the viewer restarts its voice.
  uint32_t playCount() const { return m_playCount; }

  // Loudness 0..1 heard at `listener` (volume, mute, listener volume, roll-off).
  float VolumeAt(const glm::vec3& listener) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static void Reflect();

  // Advances by `dt` real seconds (Update does this with Time::unscaledDeltaTime).
  void Advance(float dt);

 private:
  float m_time = 0.0f;
  float m_delay = 0.0f;
  bool m_playing = false;  // main voice started (possibly delayed)
  bool m_paused = false;
  uint32_t m_playCount = 0;
  uint32_t m_nextShotId = 1;
  std::vector<OneShot> m_oneShots;
};

}  // namespace ke
