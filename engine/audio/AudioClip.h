#pragma once
// AudioClip: 16-bit PCM samples with a name and length. Loaded by name from
// assets/audio/<name>.wav (cached) or generated as a tone. Scene data names a
// clip by its asset name; a missing or bad file logs an error and gives a
// silent one-second clip of that name, so the scene still loads.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/reflect/JsonFields.h"

namespace ke {

class AudioClip {
 public:
  std::string name;
  int frequency = 22050;  // samples per second
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved

  float length() const;
  int sampleCount() const { return channels > 0 ? int(samples.size()) / channels : 0; }

  // Sine tone; `seconds` long, fading at both ends to avoid clicks.
  static std::shared_ptr<AudioClip> CreateTone(const std::string& name, float hz, float seconds, float gain = 0.5f,
                                               int frequency = 22050);
  static std::shared_ptr<AudioClip> CreateSilent(const std::string& name, float seconds, int frequency = 22050);
  // Parses a PCM WAV file (8/16-bit, mono/stereo); false with `err` otherwise.
  static bool DecodeWav(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& err);
  static std::vector<uint8_t> EncodeWav(const AudioClip& clip);
  // Cached by name.
  static std::shared_ptr<AudioClip> Load(const std::string& name);
  static void ClearCache();
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

bool FromJson(AudioClipPtr& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);

}  // namespace ke
