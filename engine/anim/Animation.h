#pragma once
// Animation: the legacy clip player — named clips with a length and wrap
// mode, one playing at a time, advanced by game time x speed in Update.
// Scene data: "clips": [ {"name": "Open", "length": 1.5, "wrapMode": "Once",
//   "events": [ {"time": 1.5, "method": "Opened"} ]} ], "clip": "Open".
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace ke {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
bool FromJson(WrapMode& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);

struct AnimationState {
  std::string name;
  float length = 1.0f;
  float speed = 1.0f;
  float time = 0.0f;
  WrapMode wrapMode = WrapMode::Default;
  bool enabled = false;  // playing
  float weight = 1.0f;
  std::vector<AnimationEventDef> events;
  float normalizedTime() const { return length > 0 ? time / length : 0.0f; }
};
bool FromJson(AnimationState& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);

class Animation : public Component {
 public:
  std::string clip;  // default clip name
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimationState> clips;

  // The default clip; false when there is none.
  bool Play();
  void PlayDefault();  // for calls by name
  // False (logged) for an unknown name.
  bool Play(const std::string& name);
  void CrossFade(const std::string& name, float fadeLength = 0.3f);
  void Stop();
  void Stop(const std::string& name);
  void Rewind(const std::string& name);
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;
  // nullptr for an unknown name.
  AnimationState* GetState(const std::string& name);
  AnimationState* operator[](const std::string& name) { return GetState(name); }
  void AddClip(const std::string& name, float length, WrapMode mode = WrapMode::Default);
  int GetClipCount() const { return int(clips.size()); }

  void OnEnable() override;
  void Update() override;
  static void Reflect();

  void Advance(float dt);

 private:
  WrapMode EffectiveWrap(const AnimationState& s) const;
};

}  // namespace ke
