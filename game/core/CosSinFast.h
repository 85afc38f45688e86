#pragma once
// Table-driven sine and cosine for per-step code (turbulence, beacons,
// pulses): one wrap, one multiply, one table read; 1024 steps per turn and no
// interpolation. Filled once per run by start-up; a look-up before that fills
// the tables first.
#include <array>
#include <cstddef>
#include <cstdint>

namespace kv {

class CosSinFast {
 public:
  CosSinFast() = delete;

  static constexpr int32_t lookupTableSize = 1024;
  static inline std::array<float, lookupTableSize> mSin{};
  static inline std::array<float, lookupTableSize> mCos{};
  // Table index per radian.
  static inline float mconst = 0.0f;

  static void InitTab();
  static bool filled() { return s_filled; }
  // Radians; any finite value wraps into one turn, non-finite reads entry 0.
  static float Sine(float radians) { return Lookup(mSin, radians); }
  static float Cose(float radians) { return Lookup(mCos, radians); }
  // The table entry a look-up of `radians` reads (0..1023).
  static int32_t Index(float radians);

 private:
  static float Lookup(const std::array<float, lookupTableSize>& table, float radians) {
    if (!s_filled) InitTab();
    return table[std::size_t(Index(radians))];
  }
  static inline bool s_filled = false;
};

}  // namespace kv
