#pragma once
// Raw deflate streams (no zlib or gzip header; zlib window bits -15), as
// found inside zip entries and some web payloads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ke {

class Deflate {
 public:
  static bool Compress(const uint8_t* data, size_t size, std::vector<uint8_t>& out, int level = 6);
  static std::vector<uint8_t> Compress(const std::vector<uint8_t>& data, int level = 6);
  // Stops with an error past `maxOutput` bytes (guards against bombs).
  static bool Decompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& err,
                         size_t maxOutput = size_t(256) << 20);
  static bool Decompress(const std::vector<uint8_t>& data, std::vector<uint8_t>& out, std::string& err);
};

}  // namespace ke
