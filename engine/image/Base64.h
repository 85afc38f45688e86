#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding).
#include <cstdint>
#include <string>
#include <vector>

namespace ke {

class Base64 {
 public:
  static std::string Encode(const uint8_t* data, size_t size);
  static std::string Encode(const std::vector<uint8_t>& data) { return Encode(data.data(), data.size()); }
  static std::string Encode(const std::string& text) {
    return Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  // Skips whitespace; accepts missing padding; false on any other character.
  static bool Decode(const std::string& text, std::vector<uint8_t>& out);
};

}  // namespace ke
