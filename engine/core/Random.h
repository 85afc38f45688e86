#pragma once
// The game's random numbers: one global xorshift128 stream, seedable so
// tests and replays are deterministic. Game code draws only from here.
#include <cstdint>
#include <glm/glm.hpp>

namespace ke {

class Random {
 public:
  static void InitState(uint32_t seed);
  // [min, maxExclusive); returns min when maxExclusive <= min (so Range(0,0) is 0).
  static int Range(int min, int maxExclusive);
  // [min, max], both ends included; min when max <= min.
  static float Range(float min, float max);
  // [0, 1], both ends included.
  static float value();
  static glm::vec3 insideUnitSphere();
  static glm::vec2 insideUnitCircle();
  static glm::vec3 onUnitSphere();

  struct State {
    uint32_t x, y, z, w;
  };
  static State state();
  static void SetState(const State& s);

 private:
  static uint32_t Next();
};

}  // namespace ke
