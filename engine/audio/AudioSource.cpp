/*
 * Tracks where a source is in its sounds and how loud it should be; no samples are mixed here.
 * Update feeds frame time to Advance, which moves the main clip and a separate list of one-shots.
 * Both share the pause flag and pitch, and Stop ends both, while Play restarts only the main clip.
 * VolumeAt works out the gain for a listener position without changing any state.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/reflect/Registry.h"
#include "engine/render/EnumNames.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace ke {

bool FromJson(AudioRolloffMode& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  return EnumFromJson<AudioRolloffMode>(out, j,
                                        {{"Logarithmic", AudioRolloffMode::Logarithmic},
                                         {"Linear", AudioRolloffMode::Linear},
                                         {"Custom", AudioRolloffMode::Custom}},
                                        err);
}

void AudioSource::Play() {
  m_paused = false;
  m_delay = 0.0f;
  m_time = 0.0f;
  m_playing = clip != nullptr;
  // Goes up on each start, even when the clip was already playing.
  if (m_playing) ++m_playCount;
}

void AudioSource::PlayDelayed(float seconds) {
  Play();
  // Must follow Play(), which resets the delay. The source counts as playing while it waits.
  if (m_playing) m_delay = std::max(0.0f, seconds);
}

void AudioSource::Stop() {
  m_playing = false;
  m_paused = false;
  m_time = 0.0f;
  m_delay = 0.0f;
  m_oneShots.clear();
}

void AudioSource::Pause() {
  // An idle source cannot be paused, so a later one-shot is not held by an old Pause().
  if (m_playing || !m_oneShots.empty()) m_paused = true;
}

void AudioSource::UnPause() { m_paused = false; }

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  m_oneShots.push_back({oneShot, volumeScale, 0.0f, m_nextShotId++});
}

// A hold by the listener does not count as a pause here.
bool AudioSource::isPlaying() const { return !m_paused && (m_playing || !m_oneShots.empty()); }

void AudioSource::SetTime(float seconds) {
  const float len = clip ? clip->length() : 0.0f;
  m_time = std::clamp(seconds, 0.0f, std::max(0.0f, len));
}

bool AudioSource::heldByListener() const { return AudioListener::pause && !ignoreListenerPause; }

void AudioSource::Advance(float dt) {
  if (m_paused || heldByListener() || dt <= 0.0f) return;
  // A negative pitch moves the clock forwards at the same speed.
  const float rate = std::abs(pitch);
  if (m_playing) {
    float run = dt;
    if (m_delay > 0.0f) {
      m_delay -= dt;
      // Time left after the delay goes to the clip: a 0.05 s delay and a 0.08 s step leave 0.03 s
      // to play. Pitch does not scale the delay.
      run = m_delay < 0.0f ? -m_delay : 0.0f;
      m_delay = std::max(0.0f, m_delay);
    }
    const float len = clip ? clip->length() : 0.0f;
    m_time += run * rate;
    if (m_time >= len) {
      if (loop && len > 0.0f) {
        // Keeps the overshoot so loops stay in time: 2.3 in a 1 s clip becomes 0.3.
        m_time = std::fmod(m_time, len);
      } else {
        m_playing = false;
        m_time = 0.0f;
      }
    }
  }
  for (auto& s : m_oneShots) s.time += dt * rate;
  m_oneShots.erase(
      std::remove_if(m_oneShots.begin(), m_oneShots.end(), [](const OneShot& s) { return s.time >= s.clip->length(); }),
      m_oneShots.end());
}

float AudioSource::VolumeAt(const glm::vec3& listener) const {
  if (mute) return 0.0f;
  float v = volume * AudioListener::volume;
  if (spatialBlend <= 0.0f || !transform) return std::clamp(v, 0.0f, 1.0f);
  const float d = glm::length(transform->position() - listener);
  float atten = 1.0f;
  // These floors keep `lo` above zero and `hi` no lower than `lo`, whatever the fields hold.
  const float lo = std::max(minDistance, 1e-3f), hi = std::max(maxDistance, lo);
  if (rolloffMode == AudioRolloffMode::Linear) {
    // With distances 1 and 11, a listener at 6 gets 0.5.
    atten = hi > lo ? 1.0f - std::clamp((d - lo) / (hi - lo), 0.0f, 1.0f) : (d <= lo ? 1.0f : 0.0f);
  } else {
    // Custom takes this branch too. With `lo` 1, distance 4 gives 0.25; past `hi` the level stops
    // falling.
    atten = d <= lo ? 1.0f : lo / std::min(d, hi);
  }
  // Blends between full and distance volume: 0.25 at blend 0.5 gives 0.625.
  v *= 1.0f + (atten - 1.0f) * std::clamp(spatialBlend, 0.0f, 1.0f);
  return std::clamp(v, 0.0f, 1.0f);
}

// Runs on every enable, so a source switched off and on starts its clip again from the beginning.
void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Unscaled time keeps sounds at normal speed when game time is slowed or stopped.
void AudioSource::Update() { Advance(Time::unscaledDeltaTime); }

void AudioSource::Reflect() {
  Registry::Class<AudioSource, Component>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .Field("bypassEffects", &AudioSource::bypassEffects)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("rolloffMode", &AudioSource::rolloffMode)
      .Field("dopplerLevel", &AudioSource::dopplerLevel)
      .Field("spread", &AudioSource::spread)
      .Field("priority", &AudioSource::priority)
      .Field("panStereo", &AudioSource::panStereo)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("PlayDelayed", &AudioSource::PlayDelayed);
}

}  // namespace ke
