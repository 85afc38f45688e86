#pragma once
// AnimatorController: the data an Animator runs — parameters, layers of named
// states with clip lengths, transitions and animation events. Asset:
// assets/animators/<name>.json, or the same object inline in scene data:
// { "parameters": [ {"name": "Speed", "type": "Float", "default": 0},
//                   {"name": "Jump", "type": "Trigger"} ],        // Float Int Bool Trigger
//   "layers": [ { "name": "Base Layer", "default": "Idle", "weight": 1, "ikPass": false,
//     "states": [ {"name": "Idle", "length": 1.0, "loop": true, "speed": 1,
//                  "events": [ {"time": 0.5, "method": "Step", "arg": 1} ] } ],
//     "transitions": [ {"from": "Idle", "to": "Run", "duration": 0.25,   // "from": "Any" for any state
//                       "exitTime": 0.9,                                  // optional, normalised
//                       "conditions": [ {"parameter": "Speed", "mode": "Greater", "threshold": 0.1} ] } ] } ],
//   "events": [ {"state": "Run", "time": 0.2, "method": "Step"} ] }       // events may also sit here
// Condition modes: If, IfNot (bool/trigger), Greater, Less, Equals, NotEqual.
// Event times are seconds into the clip. Durations are seconds.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/reflect/JsonFields.h"
#include "engine/reflect/Registry.h"

namespace ke {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorParameterDef {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimationEventDef {
  float time = 0.0f;  // seconds into the clip
  std::string method;
  MethodArg arg;  // none, int, float, string or bool
};

struct AnimatorStateDef {
  std::string name;
  float length = 1.0f;  // clip seconds
  bool loop = false;
  float speed = 1.0f;
  std::vector<AnimationEventDef> events;
};

struct AnimatorConditionDef {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransitionDef {
  int from = -1;  // state index; -1 for any state
  int to = 0;
  float duration = 0.25f;  // seconds
  bool hasExitTime = false;
  float exitTime = 1.0f;             // normalised time of the source state
  bool canTransitionToSelf = false;  // any-state transitions only
  std::vector<AnimatorConditionDef> conditions;
};

struct AnimatorLayerDef {
  std::string name;
  int defaultState = 0;
  float weight = 1.0f;
  bool ikPass = false;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransitionDef> transitions;  // any-state ones first, then in data order
  int FindState(const std::string& name) const;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameterDef> parameters;
  std::vector<AnimatorLayerDef> layers;

  // False with `err` naming the bad entry.
  bool ReadJson(const nlohmann::json& j, std::string& err);
  // Cached by asset name; nullptr with a logged error when missing or bad.
  static std::shared_ptr<const AnimatorController> Load(const std::string& name);
  static void ClearCache();
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Scene data: an asset name (a bad one fails the load) or an inline object.
bool FromJson(AnimatorControllerPtr& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);

// Reads an event's "arg" (number, string, bool or absent).
bool ReadMethodArg(const nlohmann::json& j, MethodArg& out);
// Calls `method` on every component of `go` whose class has it; false when none has.
bool CallMethodOnObject(GameObject* go, const std::string& method, const MethodArg& arg);

}  // namespace ke
