#pragma once
// Animator: runs an AnimatorController. Parameters are set by game code;
// each LateUpdate the animator advances its layers by game time x speed,
// takes the first transition whose conditions hold (any-state transitions
// first; triggers are used up by the transition that takes them; a running
// transition is not interrupted), and raises animation events of the
// sounding states by calling the named method on the components of its
// object. GetCurrentAnimatorStateInfo gives the source state until a
// transition ends. After each step, the object's components that override
// OnAnimatorIK (once per layer with an IK pass) and OnAnimatorMove are called,
// in that order. IK and root-motion calls are recorded for the viewer.
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace ke {

struct AnimatorStateInfo {
  std::string name;
  std::string fullPath;         // "Layer.State"
  float normalizedTime = 0.0f;  // whole part counts loops
  float length = 0.0f;          // seconds
  float speed = 1.0f;
  bool loop = false;
  bool valid = false;
  // "State" or "Layer.State".
  bool IsName(const std::string& n) const { return valid && (n == name || n == fullPath); }
};

struct AnimatorTransitionInfo {
  std::string from, to;
  float normalizedTime = 0.0f;  // 0..1 through the blend
  float duration = 0.0f;
};

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class AnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };

class Animator : public Component {
 public:
  static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

  float speed = 1.0f;
  bool applyRootMotion = false;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

  AnimatorControllerPtr controller() const { return m_controller; }
  // Swaps the controller and restarts every layer in its default state.
  void SetController(AnimatorControllerPtr c);
  // Back to the default states and parameter defaults.
  void Rebind();

  // Parameters. Unknown names log once and are ignored.
  void SetFloat(const std::string& name, float value);
  // Moves towards `value`, reaching it in about dampTime seconds.
  void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
  void SetInteger(const std::string& name, int value);
  void SetBool(const std::string& name, bool value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool GetBool(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // Jumps to `state` ("Name" or "Layer.Name"); layer -1 picks the first
  // layer that has it. kNoTime keeps the time when it is the current state,
  // else starts at 0.
  void Play(const std::string& state, int layer = -1, float normalizedTime = kNoTime);
  // Blends to `state` over `duration` x the current state's length.
  void CrossFade(const std::string& state, float duration, int layer = -1, float normalizedTime = kNoTime);
  // Blends over `seconds`.
  void CrossFadeInFixedTime(const std::string& state, float seconds, int layer = -1, float normalizedTime = kNoTime);
  bool HasState(int layer, const std::string& state) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
  bool IsInTransition(int layer) const;
  int layerCount() const { return int(m_layers.size()); }
  std::string GetLayerName(int layer) const;
  int GetLayerIndex(const std::string& name) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // IK and look-at targets, recorded (the viewer may pose bones with them).
  void SetIKPosition(AvatarIKGoal goal, const glm::vec3& p);
  void SetIKRotation(AvatarIKGoal goal, const glm::quat& q);
  void SetIKPositionWeight(AvatarIKGoal goal, float w);
  void SetIKRotationWeight(AvatarIKGoal goal, float w);
  // The goal's own position (the object's, headless) until a target is set.
  glm::vec3 GetIKPosition(AvatarIKGoal goal) const;
  glm::quat GetIKRotation(AvatarIKGoal goal) const { return m_ik[size_t(goal)].rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return m_ik[size_t(goal)].positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return m_ik[size_t(goal)].rotationWeight; }
  void SetLookAtPosition(const glm::vec3& p) { m_lookAt = p; }
  void SetLookAtWeight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f, float clamp = 0.5f);
  glm::vec3 lookAtPosition() const { return m_lookAt; }
  float lookAtWeight() const { return m_lookAtWeights[0]; }
  // Body (hips) pose; the object's pose until set.
  glm::vec3 bodyPosition() const;
  glm::quat bodyRotation() const;
  void SetBodyPosition(const glm::vec3& p) { m_bodyPosition = p, m_bodySet = true; }
  void SetBodyRotation(const glm::quat& q) { m_bodyRotation = q, m_bodyRotSet = true; }
  // Root motion of the last step (the headless model moves nothing).
  glm::vec3 deltaPosition() const { return m_deltaPosition; }
  glm::quat deltaRotation() const { return m_deltaRotation; }

  // Advances every layer by `dt` seconds of game time (LateUpdate does this).
  void Step(float dt);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  static void Reflect();

 private:
  struct Param {
    AnimatorControllerParameterType type;
    float f = 0.0f;
    int i = 0;
    bool b = false;
    float velocity = 0.0f;  // for damped floats
  };
  struct LayerState {
    int state = -1;
    float time = 0.0f;  // seconds in the state, monotonic (loops add up)
    int next = -1;      // target of the running transition, -1 for none
    float nextTime = 0.0f;
    float blend = 0.0f;  // seconds into the transition
    float blendLength = 0.0f;
    float weight = 1.0f;
    bool entered = false;  // events at time 0 of the state are still owed
    bool nextEntered = false;
  };
  struct IKGoal {
    bool set = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float positionWeight = 0.0f, rotationWeight = 0.0f;
  };

  Param* FindParam(const std::string& name, AnimatorControllerParameterType type);
  const Param* FindParam(const std::string& name) const;
  bool ResolveState(const std::string& state, int& layer, int& index) const;
  void StartTransition(int layer, int to, float seconds, float normalizedTime);
  bool ConditionsHold(const AnimatorTransitionDef& t, const LayerState& ls) const;
  void ConsumeTriggers(const AnimatorTransitionDef& t);
  void StepLayer(int layer, float dt);
  void FireEvents(const AnimatorStateDef& st, float from, float to);
  void Warn(const std::string& what, const std::string& name) const;
  AnimatorStateInfo InfoOf(int layer, int state, float time) const;
  void CheckEventMethods();
  void CallAnimatorHooks(const AnimatorController& controller);

  AnimatorControllerPtr m_controller;
  std::vector<Param> m_params;
  std::unordered_map<std::string, int> m_paramIndex;
  std::vector<LayerState> m_layers;
  mutable std::unordered_set<std::string> m_warned;
  std::array<IKGoal, 4> m_ik{};
  glm::vec3 m_lookAt{0.0f};
  std::array<float, 5> m_lookAtWeights{};
  glm::vec3 m_deltaPosition{0.0f};
  glm::quat m_deltaRotation{1, 0, 0, 0};
  glm::vec3 m_bodyPosition{0.0f};
  glm::quat m_bodyRotation{1, 0, 0, 0};
  bool m_bodySet = false, m_bodyRotSet = false;
  std::vector<Ref<Component>> m_hookTargets;
  bool m_callingHooks = false;
};

}  // namespace ke
