#pragma once
// Colour over 0..1 (particle colour over life, sky tints): colour keys and
// alpha keys interpolated separately, held flat beyond the end keys. With
// no keys the gradient is opaque white.
//
// In scene data: {"colorKeys": [[t, colour], ...], "alphaKeys": [[t, a], ...],
// "mode": "Blend" | "Fixed"}, where a colour is "#rrggbb", [r,g,b] or [r,g,b,a].
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace ke {


struct GradientColorKey {
  Color color;
  float time = 0.0f;
  GradientColorKey() = default;
  GradientColorKey(const Color& c, float t) : color(c), time(t) {}
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
  GradientAlphaKey() = default;
  GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  GradientMode mode = GradientMode::Blend;

  Color Evaluate(float time) const;
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return m_color; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return m_alpha; }

 private:
  std::vector<GradientColorKey> m_color;  // sorted by time
  std::vector<GradientAlphaKey> m_alpha;  // sorted by time
};


}  // namespace ke
