/*
 * Builds, edits and samples a curve whose keys stay sorted by time. The constructors, the preset
 * shapes and the JSON loader all end in SetKeys, which sorts; AddKey and MoveKey insert at the
 * sorted place instead. Evaluate depends on that order, because it finds its segment by binary
 * search.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

namespace ke {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  m_keys = std::move(keys);
  // Stable, so keys sharing a time keep the order they were given in; such a pair inside the curve
  // acts as a jump from the first value to the second.
  std::stable_sort(m_keys.begin(), m_keys.end(), ByTime);
}

float AnimationCurve::Evaluate(float t) const {
  if (m_keys.empty()) return 0.0f;
  // These two end tests also guarantee that the search below finds a key with another one before
  // it, so `it` and `it - 1` are both valid. A single-key curve is answered here too.
  if (t <= m_keys.front().time) return m_keys.front().value;
  if (t >= m_keys.back().time) return m_keys.back().value;
  // First key after t; t lies in [k0.time, k1.time).
  auto it = std::upper_bound(m_keys.begin(), m_keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  // Must come before the Hermite sum, where an infinite tangent would give infinity or NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float s = (t - k0.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs 0..1, hence the factor dt. Linear(0, 0, 2,
  // 10) has slope 5; at t = 1, s is 0.5 and the terms are 0 + 0.125*2*5 + 0.5*10 - 0.125*2*5 = 5.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key, ByTime);
  if (it != m_keys.end() && it->time == key.time) return -1;
  it = m_keys.insert(it, key);
  return int(it - m_keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && index < length()) m_keys.erase(m_keys.begin() + index);
}

// The old key is erased first, so the returned index counts the list without it: with times 0, 1,
// 2, moving key 0 to 1.5 returns 1. Unlike AddKey, a time already taken is accepted, and the moved
// key goes after the one there.
int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return -1;
  m_keys.erase(m_keys.begin() + index);
  auto it = std::upper_bound(m_keys.begin(), m_keys.end(), key, ByTime);
  it = m_keys.insert(it, key);
  return int(it - m_keys.begin());
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero in the slope, so the curve collapses to one key holding the
  // end value.
  if (t1 == t0) return AnimationCurve({Keyframe(t0, v1)});
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t1 == t0) return AnimationCurve({Keyframe(t0, v1)});
  return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

// `out` is assigned only after every key has been read, so a failed load leaves the old curve in
// place. An empty list is accepted and gives a curve that evaluates to 0.
bool FromJson(AnimationCurve& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  const nlohmann::json* list = &j;
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "keys") {
        err = "unknown curve field \"" + it.key() + "\"";
        return false;
      }
    if (!j.contains("keys")) {
      err = "a curve needs \"keys\"";
      return false;
    }
    list = &j["keys"];
  }
  if (!list->is_array()) {
    err = "expected a curve: {\"keys\": [[t, v, in, out], ...]} or [[t, v], ...]";
    return false;
  }
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& k = (*list)[i];
    const bool sized = k.is_array() && (k.size() == 2 || k.size() == 4);
    float v[4] = {0, 0, 0, 0};
    bool numbers = sized;
    std::string e;
    // Stops at the first element that is not a finite float, so a step segment, which needs an
    // infinite tangent, cannot be loaded from here.
    for (size_t n = 0; numbers && n < k.size(); ++n) numbers = JsonToFloat(k[n], v[n], e);
    if (!numbers) {
      err = "key " + std::to_string(i) + ": expected [time, value] or [time, value, inTangent, outTangent]";
      return false;
    }
    Keyframe f(v[0], v[1]);
    if (k.size() == 4) {
      f.inTangent = v[2];
      f.outTangent = v[3];
    }
    keys.push_back(f);
  }
  out.SetKeys(std::move(keys));
  return true;
}

}  // namespace ke
