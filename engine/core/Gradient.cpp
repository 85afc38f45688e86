#include "engine/core/Gradient.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/reflect/JsonFields.h"

namespace ke {

namespace {

// Value at t over keys sorted by time; Fixed mode takes the first key at or after t.
template <class K, class V, class Get, class Lerp>
V Sample(const std::vector<K>& keys, float t, GradientMode mode, V fallback, Get get, Lerp lerp) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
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

bool FromJson(Gradient& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
  if (!j.is_object()) {
    err = "expected a gradient: {\"colorKeys\": [[t, colour], ...], \"alphaKeys\": [[t, a], ...]}";
    return false;
  }
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  GradientMode mode = GradientMode::Blend;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const nlohmann::json& v = it.value();
    if (it.key() == "mode") {
      if (!v.is_string()) {
        err = "mode must be \"Blend\" or \"Fixed\"";
        return false;
      } else if (v == "Blend") {
        mode = GradientMode::Blend;
      } else if (v == "Fixed") {
        mode = GradientMode::Fixed;
      } else {
        err = "mode must be \"Blend\" or \"Fixed\"";
        return false;
      }
    } else if (it.key() == "colorKeys" || it.key() == "alphaKeys") {
      const bool isColor = it.key() == "colorKeys";
      if (!v.is_array()) {
        err = it.key() + " must be an array";
        return false;
      }
      for (size_t i = 0; i < v.size(); ++i) {
        const nlohmann::json& k = v[i];
        const std::string where = it.key() + "[" + std::to_string(i) + "]";
        float t = 0.0f;
        if (!k.is_array() || k.size() != 2 || !JsonToFloat(k[0], t, err)) {
          err = where + ": expected [time, " + (isColor ? "colour]" : "alpha]");
          return false;
        }
        if (isColor) {
          GradientColorKey key;
          key.time = t;
          if (!FromJson(key.color, k[1], ctx, err)) {
            err = where + ": " + err;
            return false;
          }
          colors.push_back(key);
        } else {
          float a = 0.0f;
          if (!JsonToFloat(k[1], a, err)) {
            err = where + ": alpha: " + err;
            return false;
          }
          alphas.emplace_back(a, t);
        }
      }
    } else {
      err = "unknown gradient field \"" + it.key() + "\"";
      return false;
    }
  }
  out.mode = mode;
  out.SetKeys(std::move(colors), std::move(alphas));
  return true;
}

}  // namespace ke
