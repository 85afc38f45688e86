// Base64: any text decodes or is refused; what decodes re-encodes to a text
// that decodes to the same bytes.
#include <cstdlib>
#include <vector>

#include "engine/image/Base64.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes, again;
  if (!ke::Base64::Decode(std::string(fuzz::Text(data, size)), bytes)) return 0;
  if (!ke::Base64::Decode(ke::Base64::Encode(bytes), again) || again != bytes) std::abort();
  return 0;
}
