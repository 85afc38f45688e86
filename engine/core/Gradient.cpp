/*
 * Samples colour and alpha as two independent key lists through one shared template, then joins
 * them in a single Color. SetKeys sorts both lists, which Sample needs for its forward scan.
 */
#include "engine/core/Gradient.h"

#include <algorithm>


namespace ke {

namespace {

// Value at t over keys sorted by time; Fixed mode takes the first key at or after t.
template <class K, class V, class Get, class Lerp>
V Sample(const std::vector<K>& keys, float t, GradientMode mode, V fallback, Get get, Lerp lerp) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  // The end tests above ensure the scan stops at a key with a.time < t <= b.time. With keys at 0,
  // 0.5 and 1, t = 0.3 picks the pair 0 and 0.5: Fixed returns the key at 0.5, Blend mixes with
  // weight 0.6.
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const K& a = keys[i - 1];
  const K& b = keys[i];
  if (mode == GradientMode::Fixed) return get(b);
  const float span = b.time - a.time;
  return span <= 0.0f ? get(b) : lerp(get(a), get(b), (t - a.time) / span);
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  Color c = Sample(
      m_color, t, mode, Color::white(), [](const GradientColorKey& k) { return k.color; },
      [](const Color& a, const Color& b, float s) { return Color::Lerp(a, b, s); });
  // Replaces whatever alpha the colour keys carried; without alpha keys the result is opaque.
  c.a = Sample(
      m_alpha, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
      [](float a, float b, float s) { return a + (b - a) * s; });
  return c;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  m_color = std::move(colorKeys);
  m_alpha = std::move(alphaKeys);
  std::stable_sort(m_color.begin(), m_color.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(m_alpha.begin(), m_alpha.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

}  // namespace ke
