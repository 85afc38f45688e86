/*
 * Draws every value from one shared four-word state, filled from std::random_device on first use
 * and overwritten by InitState or SetState. Each draw goes through Next and advances that state,
 * so the same start gives the same results only if the calls also come in the same order.
 */
#include "engine/core/Random.h"

#include <random>

namespace ke {

namespace {
Random::State& S() {
  static Random::State s = [] {
    std::random_device rd;
    Random::State st{};
    st.x = rd() | 1u;  // never all zero
    st.y = rd();
    st.z = rd();
    st.w = rd();
    return st;
  }();
  return s;
}
}  // namespace

void Random::InitState(uint32_t seed) {
  // Spread the seed over the four words (the classic Mersenne-style step).
  State& s = S();
  s.x = seed;
  s.y = s.x * 1812433253u + 1u;
  s.z = s.y * 1812433253u + 1u;
  s.w = s.z * 1812433253u + 1u;
  // From an all-zero state Next would return 0 forever.
  if ((s.x | s.y | s.z | s.w) == 0) s.w = 1;
}

uint32_t Random::Next() {
  State& s = S();
  uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
  return s.w;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first because the span can exceed int: -2147483648 to 2147483647 gives 4294967295.
  const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
  return int(int64_t(min) + int64_t(uint64_t(Next()) % span));
}

// A float holds 23 bits exactly, so the largest draw divides to exactly 1.
float Random::value() { return float(Next() & 0x7FFFFFu) / float(0x7FFFFFu); }

float Random::Range(float min, float max) {
  if (max <= min) return min;
  return min + value() * (max - min);
}

glm::vec3 Random::insideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Points in the cube's corners are drawn again, so the number of draws per call varies.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec2 Random::insideUnitCircle() {
  for (;;) {
    glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::onUnitSphere() {
  for (;;) {
    glm::vec3 p = insideUnitSphere();
    const float l2 = glm::dot(p, p);
    // Rejects points near the centre, where the division would meet a length close to zero.
    if (l2 > 1e-6f) return p / std::sqrt(l2);
  }
}

Random::State Random::state() { return S(); }
void Random::SetState(const State& s) { S() = s; }

}  // namespace ke
