// WAV files as the audio loader reads them.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ke::AudioClip clip;
  std::string err;
  ke::AudioClip::DecodeWav(std::vector<uint8_t>(data, data + size), clip, err);
  return 0;
}
