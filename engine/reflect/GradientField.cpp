// Scene data reader for Gradient (the type itself lives in core, which reads no data).
#include <nlohmann/json.hpp>

#include "engine/core/Gradient.h"
#include "engine/core/JsonReader.h"
#include "engine/reflect/JsonFields.h"

namespace ke {

// Parses into local lists and touches out only once the whole object has been accepted, so a
// failed read leaves the old gradient in place. Each field may be missing: an empty object gives
// Blend mode and two empty key lists. An unknown field is an error rather than being skipped.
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
        // Names the failing entry, for instance colorKeys[2], so that a bad key can be found in
        // the data.
        const std::string where = it.key() + "[" + std::to_string(i) + "]";
        float t = 0.0f;
        // The array and size tests come first, so both k[0] and k[1] exist by the time they are
        // read.
        if (!k.is_array() || k.size() != 2 || !JsonToFloat(k[0], t, err)) {
          err = where + ": expected [time, " + (isColor ? "colour]" : "alpha]");
          return false;
        }
        if (isColor) {
          GradientColorKey key;
          key.time = t;
          // The Color overload reads the value, so hex strings and number arrays both work here.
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
          // The constructor takes alpha before time, the reverse of the JSON pair: [0.25, 1]
          // becomes (1, 0.25).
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
