// Pictures and height maps: decoded both ways; a decoded picture re-encodes
// and decodes to the same pixels.
#include <cstdlib>
#include <vector>

#include "engine/image/Png.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Terrain.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string err;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  // Only a picture that decoded has to survive the round trip; a failed encode, a failed second
  // decode or different pixels aborts, which the fuzzer reports as a crash.
  if (ke::Png::DecodeRGBA8(data, size, w, h, rgba, err)) {
    std::vector<uint8_t> again, back;
    int w2 = 0, h2 = 0;
    if (!ke::Png::EncodeRGBA8(rgba.data(), w, h, again, err) ||
        !ke::Png::DecodeRGBA8(again.data(), again.size(), w2, h2, back, err) || back != rgba)
      std::abort();
  }
  ke::HeightField field;
  // The same bytes go to the height map and texture readers even when they were no picture; their
  // results are not checked.
  ke::Terrain::DecodeHeightmap(data, size, glm::vec3(1000.0f, 600.0f, 1000.0f), field, err);
  ke::Texture2D tex;
  tex.LoadImage(data, size);
  return 0;
}
