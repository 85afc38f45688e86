// Raw deflate: hostile streams inflate within the output bound or fail; any
// bytes compress and inflate back to themselves.
#include <cstdlib>
#include <vector>

#include "engine/image/Deflate.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  std::string err;
  ke::Deflate::Decompress(data, size, out, err, size_t(1) << 22);
  std::vector<uint8_t> packed, back;
  if (!ke::Deflate::Compress(data, size, packed) || !ke::Deflate::Decompress(packed.data(), packed.size(), back, err) ||
      back != std::vector<uint8_t>(data, data + size))
    std::abort();
  return 0;
}
