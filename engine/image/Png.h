#pragma once
// PNG through libpng. Rows are in file order (row 0 = the picture's top row).
// Decoding never throws or aborts: a bad or truncated file gives false and
// an error text; callers log it. Pictures over the pixel budget are refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ke {

class Png {
 public:
  // Pictures past this many pixels are refused before any pixel memory is
  // taken (the play world's height map is 513 x 513).
  static constexpr uint64_t kMaxPixels = uint64_t(64) << 20;

  // Any PNG colour type and depth, expanded to 8-bit RGBA.
  static bool DecodeRGBA8(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba,
                          std::string& err);
  // Greyscale samples widened to 16 bits (8-bit grey scales by 257; colour
  // pictures use their luminance).
  static bool DecodeGray16(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint16_t>& grey,
                           std::string& err);
  static bool EncodeRGBA8(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, std::string& err);
  static bool EncodeGray16(const uint16_t* grey, int width, int height, std::vector<uint8_t>& out, std::string& err);
  static constexpr long long kMaxFileBytes = 64ll << 20;
  static bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& err);
};

}  // namespace ke
