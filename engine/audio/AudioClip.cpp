/*
 * Makes 16-bit clips from generated tones, silence or WAV data, and writes them back as WAV. Load
 * reads an asset's bytes, passes them to DecodeWav and caches the clip by name, using CreateSilent
 * when any step fails. FromJson goes through Load, so users of one name share one clip object, and
 * a change to it is seen by them all.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/image/AssetPath.h"

namespace ke {
namespace {
std::unordered_map<std::string, AudioClipPtr>& Cache() {
  static std::unordered_map<std::string, AudioClipPtr> cache;
  return cache;
}
// Building the value byte by byte makes it little-endian on any host, with no alignment needs: 44
// AC 00 00 gives 44100.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void Put32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& o, uint16_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
}  // namespace

// Counts samples per channel: 44100 interleaved stereo values at 22050 Hz last one second.
float AudioClip::length() const { return frequency > 0 ? float(sampleCount()) / float(frequency) : 0.0f; }

AudioClipPtr AudioClip::CreateTone(const std::string& name, float hz, float seconds, float gain, int frequency) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->frequency = std::max(1, frequency);
  const int n = std::max(0, int(std::lround(seconds * float(c->frequency))));
  // Half the length is the limit, so the two ramps of a short tone cannot overlap. For 0.1 s at
  // 22050 Hz, n is 2205 and fade is 220.
  const int fade = std::min(n / 2, c->frequency / 100);  // 10 ms
  c->samples.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    float env = 1.0f;
    if (fade > 0) env = std::min({1.0f, float(i) / float(fade), float(n - 1 - i) / float(fade)});
    const float s = std::sin(2.0f * 3.14159265f * hz * float(i) / float(c->frequency)) * gain * env;
    // Clamping before scaling flattens peaks when gain is above 1, instead of overflowing 16 bits.
    c->samples[size_t(i)] = int16_t(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
  }
  return c;
}

AudioClipPtr AudioClip::CreateSilent(const std::string& name, float seconds, int frequency) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->frequency = std::max(1, frequency);
  c->samples.assign(size_t(std::max(0, int(std::lround(seconds * float(c->frequency))))), 0);
  return c;
}

// `out` is written only after all checks pass, so a failed decode leaves it unchanged.
bool AudioClip::DecodeWav(const std::vector<uint8_t>& b, AudioClip& out, std::string& err) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    err = "not a WAV file";
    return false;
  }
  int format = 0, channels = 0, rate = 0, bits = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  // Each chunk is a 4-byte id, a 4-byte length and a body; unknown ones are skipped. Samples are
  // converted after the loop because the bit depth must be known first.
  for (size_t pos = 12; pos + 8 <= b.size();) {
    const uint32_t len = U32(&b[pos + 4]);
    const uint8_t* body = &b[pos + 8];
    const size_t avail = b.size() - pos - 8;
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && len >= 16 && avail >= 16) {
      format = U16(body);
      channels = U16(body + 2);
      rate = int(U32(body + 4));
      bits = U16(body + 14);
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      data = body;
      dataSize = std::min<size_t>(len, avail);  // a short last chunk keeps what is there
    }
    // Chunks are padded to an even size: a length of 5 moves on by 8 + 5 + 1 = 14 bytes.
    pos += 8 + size_t(len) + (len & 1);
  }
  // A missing "fmt " chunk leaves the zeros from above and is rejected here too.
  if (format != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 || rate <= 0) {
    err = "unsupported WAV format (PCM 8/16-bit mono/stereo only)";
    return false;
  }
  if (!data) {
    err = "no sample data";
    return false;
  }
  out.frequency = rate;
  out.channels = channels;
  out.samples.clear();
  if (bits == 16) {
    out.samples.resize(dataSize / 2);
    for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = int16_t(U16(data + 2 * i));
  } else {
    out.samples.resize(dataSize);
    // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    for (size_t i = 0; i < dataSize; ++i) out.samples[i] = int16_t((int(data[i]) - 128) << 8);
  }
  // Drops an incomplete last frame: 5 stereo values become 4.
  out.samples.resize(out.samples.size() / size_t(channels) * size_t(channels));
  return true;
}

std::vector<uint8_t> AudioClip::EncodeWav(const AudioClip& clip) {
  std::vector<uint8_t> o;
  const uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
  o.insert(o.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36.
  Put32(o, 36 + dataBytes);
  o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(o, 16);
  Put16(o, 1);
  Put16(o, uint16_t(clip.channels));
  Put32(o, uint32_t(clip.frequency));
  Put32(o, uint32_t(clip.frequency * clip.channels * 2));
  Put16(o, uint16_t(clip.channels * 2));
  Put16(o, 16);
  o.insert(o.end(), {'d', 'a', 't', 'a'});
  Put32(o, dataBytes);
  for (int16_t s : clip.samples) Put16(o, uint16_t(s));
  return o;
}

AudioClipPtr AudioClip::Load(const std::string& name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  std::string full, err;
  if (ResolveAssetPath("audio/" + name + ".wav", full, err)) {
    std::ifstream f(full, std::ios::binary);
    if (!f) {
      err = "no file " + full;
    } else {
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      if (!DecodeWav(bytes, *clip, err)) err = full + ": " + err;
    }
  }
  // `err` doubles as the failure flag. The silent clip is cached as well, so the file is not tried
  // again until ClearCache.
  if (!err.empty()) {
    Log::Error("audio clip load failed", err);
    clip = CreateSilent(name, 1.0f);
  }
  cache[name] = clip;
  return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

bool FromJson(AudioClipPtr& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (!j.is_string()) {
    err = "expected an audio clip name";
    return false;
  }
  out = AudioClip::Load(j.get<std::string>());
  return true;
}

}  // namespace ke
