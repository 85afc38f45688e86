// Animator parameters (damped floats included) and the recorded IK targets.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/scene/Transform.h"

namespace ke {
namespace {
// Critically damped spring step, with `e` approximating exp(-x). The caller keeps `velocity`
// between calls. From 0 at rest towards 1 with smoothTime 0.2 and dt 0.02: omega is 10, x is 0.2,
// e is about 0.819, so the result is about 0.017 and velocity about 1.64.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below finite for a zero or negative time.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Going up, this is true once `out` passes the target; going down, once it reaches or passes it.
  if ((target - current > 0.0f) == (out > target)) {  // no overshoot
    out = target;
    velocity = 0.0f;
  }
  return out;
}
}  // namespace

// The setters use this overload, which demands the exact type and warns on a mismatch. The getters
// use the silent one below, which ignores type.
Animator::Param* Animator::FindParam(const std::string& name, AnimatorControllerParameterType type) {
  auto it = m_paramIndex.find(name);
  if (it == m_paramIndex.end() || m_params[size_t(it->second)].type != type) {
    Warn("animator parameter not found", name);
    return nullptr;
  }
  return &m_params[size_t(it->second)];
}

const Animator::Param* Animator::FindParam(const std::string& name) const {
  auto it = m_paramIndex.find(name);
  return it == m_paramIndex.end() ? nullptr : &m_params[size_t(it->second)];
}

void Animator::SetFloat(const std::string& name, float value) {
  // Dropping the velocity makes a later damped set start from rest.
  if (Param* p = FindParam(name, AnimatorControllerParameterType::Float)) p->f = value, p->velocity = 0.0f;
}

// Each call moves one step, so it must be repeated to reach the value. A dampTime of zero or less
// jumps there at once; otherwise a deltaTime of zero or less changes nothing.
void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
  Param* p = FindParam(name, AnimatorControllerParameterType::Float);
  if (!p) return;
  if (dampTime <= 0.0f) {
    p->f = value;
    p->velocity = 0.0f;
  } else if (deltaTime > 0.0f) {
    p->f = SmoothDamp(p->f, value, p->velocity, dampTime, deltaTime);
  }
}

void Animator::SetInteger(const std::string& name, int value) {
  if (Param* p = FindParam(name, AnimatorControllerParameterType::Int)) p->i = value;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (Param* p = FindParam(name, AnimatorControllerParameterType::Bool)) p->b = value;
}
// Triggers share the `b` field with bools, so GetBool also reads a pending trigger.
void Animator::SetTrigger(const std::string& name) {
  if (Param* p = FindParam(name, AnimatorControllerParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Param* p = FindParam(name, AnimatorControllerParameterType::Trigger)) p->b = false;
}
float Animator::GetFloat(const std::string& name) const {
  const Param* p = FindParam(name);
  return p ? (p->type == AnimatorControllerParameterType::Int ? float(p->i) : p->f) : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
  const Param* p = FindParam(name);
  // The cast cuts towards zero: 2.7 gives 2 and -2.7 gives -2.
  return p ? (p->type == AnimatorControllerParameterType::Float ? int(p->f) : p->i) : 0;
}
bool Animator::GetBool(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->b;
}
bool Animator::HasParameter(const std::string& name) const { return FindParam(name) != nullptr; }

void Animator::SetIKPosition(AvatarIKGoal goal, const glm::vec3& p) {
  m_ik[size_t(goal)].position = p;
  m_ik[size_t(goal)].set = true;
}
glm::vec3 Animator::GetIKPosition(AvatarIKGoal goal) const {
  const IKGoal& g = m_ik[size_t(goal)];
  // Until a goal position is set, the object's own position stands in, if it has a transform.
  return g.set || !transform ? g.position : transform->position();
}
glm::vec3 Animator::bodyPosition() const { return m_bodySet || !transform ? m_bodyPosition : transform->position(); }
glm::quat Animator::bodyRotation() const { return m_bodyRotSet || !transform ? m_bodyRotation : transform->rotation(); }
void Animator::SetIKRotation(AvatarIKGoal goal, const glm::quat& q) { m_ik[size_t(goal)].rotation = q; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float w) {
  m_ik[size_t(goal)].positionWeight = std::clamp(w, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float w) {
  m_ik[size_t(goal)].rotationWeight = std::clamp(w, 0.0f, 1.0f);
}
// Unlike the IK weights above, these are stored as given, without clamping.
void Animator::SetLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
  m_lookAtWeights = {weight, body, head, eyes, clamp};
}

}  // namespace ke
