#pragma once
// Keyframed curve for tuning values (speed -> torque, altitude -> lift...).
// Between two keys the value follows a cubic Hermite segment built from the
// left key's outTangent and the right key's inTangent (slopes in value per
// unit of time); an infinite tangent makes the segment a step holding the
// left value. Outside the keys the curve holds the end values.
//
// In scene data a curve is {"keys": [[t, v, in, out], ...]} or just
// [[t, v], ...]; a key given as [t, v] gets flat (zero) tangents.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace ke {

struct LoadContext;

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  Keyframe() = default;
  Keyframe(float t, float v) : time(t), value(v) {}
  Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  float Evaluate(float time) const;
  // Inserts in time order; returns its index, or -1 when a key already sits at that time.
  int AddKey(float time, float value);
  int AddKey(const Keyframe& key);
  void RemoveKey(int index);
  // Replaces key `index` (re-sorting); returns its new index.
  int MoveKey(int index, const Keyframe& key);
  void SetKeys(std::vector<Keyframe> keys);
  const std::vector<Keyframe>& keys() const { return m_keys; }
  int length() const { return int(m_keys.size()); }
  const Keyframe& operator[](int i) const { return m_keys[size_t(i)]; }

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // The same value from t0 to t1.
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  // Smooth start and stop (flat tangents at both ends).
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

 private:
  std::vector<Keyframe> m_keys;  // sorted by time
};

bool FromJson(AnimationCurve& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);

}  // namespace ke
