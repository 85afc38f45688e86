// Animator state machine. Times are seconds in a state and only grow (the
// normalised time's whole part counts loops), so an event at clip time t
// fires once per pass through t whatever the frame length.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/render/EnumNames.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace ke {
namespace {
constexpr float kEntry = -1e-4f;  // "just before 0", so events at 0 fire on entry

}  // namespace

bool FromJson(AnimatorCullingMode& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  using C = AnimatorCullingMode;
  return EnumFromJson<C>(out, j,
                         {{"AlwaysAnimate", C::AlwaysAnimate},
                          {"CullUpdateTransforms", C::CullUpdateTransforms},
                          {"CullCompletely", C::CullCompletely}},
                         err);
}

// Logs each pair of message and name once per animator, since insert reports true only the first
// time. The set is mutable so that const methods can warn, and Rebind does not clear it.
void Animator::Warn(const std::string& what, const std::string& name) const {
  if (m_warned.insert(what + name).second)
    Log::Error(what, "\"" + name + "\" on " + (gameObject ? gameObject->name : std::string("?")));
}

void Animator::SetController(AnimatorControllerPtr c) {
  m_controller = std::move(c);
  Rebind();
}

// Builds the run-time copy of the controller's data. Layers are added in the controller's order,
// so one index serves both m_layers and the controller's layers, and m_paramIndex maps a name to
// its slot in m_params. Without a controller everything stays empty.
void Animator::Rebind() {
  m_params.clear();
  m_paramIndex.clear();
  m_layers.clear();
  if (!m_controller) return;
  for (const auto& p : m_controller->parameters) {
    Param q;
    q.type = p.type;
    q.f = p.defaultFloat;
    q.i = p.defaultInt;
    q.b = p.defaultBool;
    m_paramIndex[p.name] = int(m_params.size());
    m_params.push_back(q);
  }
  for (const auto& L : m_controller->layers) {
    LayerState ls;
    ls.state = L.defaultState;
    ls.weight = L.weight;
    // Marks events at time 0 as still to be fired in the default state.
    ls.entered = true;
    m_layers.push_back(ls);
  }
}

// On entry a negative layer means search all of them; on success layer and index hold the match.
// The whole text is tried as a state name first, then split at the first dot: "Base.Run" on layer
// "Base" is looked up as "Base.Run" and then as "Run".
bool Animator::ResolveState(const std::string& state, int& layer, int& index) const {
  if (!m_controller) return false;
  const auto& layers = m_controller->layers;
  auto tryLayer = [&](int l, const std::string& n) {
    if (l < 0 || l >= int(layers.size())) return false;
    index = layers[size_t(l)].FindState(n);
    if (index < 0) return false;
    layer = l;
    return true;
  };
  const size_t dot = state.find('.');
  for (int l = 0; l < int(layers.size()); ++l) {
    if (layer >= 0 && l != layer) continue;
    if (tryLayer(l, state)) return true;
    if (dot != std::string::npos && state.compare(0, dot, layers[size_t(l)].name) == 0 &&
        tryLayer(l, state.substr(dot + 1)))
      return true;
  }
  return false;
}

// Needs a definite layer: -1 gives false here instead of searching. The copy is there because
// ResolveState writes to its argument.
bool Animator::HasState(int layer, const std::string& state) const {
  int l = layer, i = -1;
  return layer >= 0 && ResolveState(state, l, i);
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  int l = layer, idx = -1;
  if (!ResolveState(state, l, idx)) {
    Warn("animator state not found", state);
    return;
  }
  LayerState& ls = m_layers[size_t(l)];
  // Cancels a running transition, even when the state below is kept as it is.
  ls.next = -1;
  const float len = m_controller->layers[size_t(l)].states[size_t(idx)].length;
  // Infinity stands for "no time given", so repeating Play for the current state does not restart
  // it.
  if (std::isinf(normalizedTime) && ls.state == idx) return;
  ls.state = idx;
  // The given time is a fraction of the state's length: 0.5 in a 2 second state starts at 1
  // second.
  ls.time = std::isinf(normalizedTime) ? 0.0f : normalizedTime * len;
  ls.entered = true;
}

void Animator::CrossFade(const std::string& state, float duration, int layer, float normalizedTime) {
  int l = layer, idx = -1;
  if (!ResolveState(state, l, idx)) {
    Warn("animator state not found", state);
    return;
  }
  const LayerState& ls = m_layers[size_t(l)];
  // The duration is relative to the state being left: 0.25 from a 2 second state blends for 0.5
  // seconds. With no current state the length is 0, so the switch is immediate.
  const float len = ls.state >= 0 ? m_controller->layers[size_t(l)].states[size_t(ls.state)].length : 0.0f;
  CrossFadeInFixedTime(state, duration * len, l, normalizedTime);
}

void Animator::CrossFadeInFixedTime(const std::string& state, float seconds, int layer, float normalizedTime) {
  int l = layer, idx = -1;
  if (!ResolveState(state, l, idx)) {
    Warn("animator state not found", state);
    return;
  }
  const LayerState& ls = m_layers[size_t(l)];
  // Without a given time, asking for the state already playing or already being blended to does
  // nothing, so a call repeated every frame does not restart the blend.
  if (std::isinf(normalizedTime) && ((ls.state == idx && ls.next < 0) || ls.next == idx)) return;
  StartTransition(l, idx, seconds, std::isinf(normalizedTime) ? 0.0f : normalizedTime);
}

// Callers must pass a finite normalizedTime, since it is multiplied by the target's length. With
// no blend time the target becomes current at once.
void Animator::StartTransition(int layer, int to, float seconds, float normalizedTime) {
  LayerState& ls = m_layers[size_t(layer)];
  const float start = normalizedTime * m_controller->layers[size_t(layer)].states[size_t(to)].length;
  if (seconds <= 0.0f) {
    ls.state = to;
    ls.time = start;
    ls.entered = true;
    ls.next = -1;
    return;
  }
  // The source stays in `state` and keeps running until StepLayer ends the blend. If a transition
  // was already running, its target is replaced and the blend starts again from 0.
  ls.next = to;
  ls.nextTime = start;
  ls.nextEntered = true;
  ls.blend = 0.0f;
  ls.blendLength = seconds;
}

// All conditions must hold, so an empty list passes and an unknown parameter fails.
bool Animator::ConditionsHold(const AnimatorTransitionDef& t, const LayerState&) const {
  for (const auto& c : t.conditions) {
    const Param* p = FindParam(c.parameter);
    if (!p) return false;
    // Integers are compared as floats. If and IfNot read the bool instead, which is also where a
    // trigger's state is kept.
    const float v = p->type == AnimatorControllerParameterType::Int ? float(p->i) : p->f;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (!p->b) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (p->b) return false;
        break;
      case AnimatorConditionMode::Greater:
        if (!(v > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(v < c.threshold)) return false;
        break;
      case AnimatorConditionMode::Equals:
        if (v != c.threshold) return false;
        break;
      case AnimatorConditionMode::NotEqual:
        if (v == c.threshold) return false;
        break;
    }
  }
  return true;
}

// Clears only parameters of trigger type; bools keep their value. StepLayer calls this after every
// condition has passed, so a transition that is not taken uses up no trigger.
void Animator::ConsumeTriggers(const AnimatorTransitionDef& t) {
  for (const auto& c : t.conditions) {
    auto it = m_paramIndex.find(c.parameter);
    if (it != m_paramIndex.end() && m_params[size_t(it->second)].type == AnimatorControllerParameterType::Trigger)
      m_params[size_t(it->second)].b = false;
  }
}

// The window excludes `from` and includes `to`. Each step starts where the last ended, so an event
// on the boundary fires in one step and not in both.
void Animator::FireEvents(const AnimatorStateDef& st, float from, float to) {
  if (st.events.empty() || to <= from || st.length <= 0.0f) return;
  for (const auto& e : st.events) {
    if (!st.loop) {
      if (e.time > from && e.time <= to) CallMethodOnObject(gameObject, e.method, e.arg);
      continue;
    }
    // The entry value just below 0 would give pass -1, so the first pass is limited to 0.
    const int k0 = std::max(0, int(std::floor(from / st.length)));
    const int k1 = int(std::floor(to / st.length));
    for (int k = k0; k <= k1; ++k) {
      // Unlike the legacy player, every pass in the step counts. With length 2, an event at 0.5
      // and a step from 1.9 to 4.6, it fires at 2.5 and at 4.5.
      const float t = e.time + float(k) * st.length;
      if (t > from && t <= to) CallMethodOnObject(gameObject, e.method, e.arg);
    }
  }
}

// Moves the current state first, then either continues a running transition or looks for a new
// one, never both in one step. Events can call back into the animator, so the layer's state is
// looked up again after they fire.
void Animator::StepLayer(int layer, float dt) {
  const AnimatorLayerDef& L = m_controller->layers[size_t(layer)];
  {
    LayerState& ls = m_layers[size_t(layer)];
    if (ls.state < 0) return;
    const AnimatorStateDef& cur = L.states[size_t(ls.state)];
    const float from = ls.entered ? kEntry : ls.time;
    // Cleared before the events fire, so a Play made from an event can set it again for its new
    // state.
    ls.entered = false;
    ls.time += dt * cur.speed;
    const float to = ls.time;
    FireEvents(cur, from, to);  // may call back into this animator
  }
  if (m_layers[size_t(layer)].next >= 0) {
    LayerState& ls = m_layers[size_t(layer)];
    const AnimatorStateDef& nxt = L.states[size_t(ls.next)];
    const float from = ls.nextEntered ? kEntry : ls.nextTime;
    ls.nextEntered = false;
    ls.nextTime += dt * nxt.speed;
    // The blend runs on the animator's scaled time, not on either state's own speed.
    ls.blend += dt;
    const float to = ls.nextTime;
    FireEvents(nxt, from, to);
    LayerState& after = m_layers[size_t(layer)];
    // The target is checked again because an event may have cancelled the transition. With a blend
    // of 0.25 seconds and steps of 0.1, it ends on the third step.
    if (after.next >= 0 && after.blend >= after.blendLength) {
      after.state = after.next;
      // The target keeps the time it gained during the blend, so its entry events are not fired a
      // second time.
      after.time = after.nextTime;
      after.next = -1;
    }
    return;  // a running transition is not interrupted
  }
  LayerState& ls = m_layers[size_t(layer)];
  const AnimatorStateDef& cur = L.states[size_t(ls.state)];
  // A state without length counts as finished, so an exit time of 1 or less is met at once.
  const float nt = cur.length > 0.0f ? ls.time / cur.length : 1.0f;
  // List order is priority: the first transition that passes every test is taken and the search
  // stops.
  for (const auto& t : L.transitions) {
    // A negative `from` means any state. Such a transition may lead back to the current state only
    // if it allows that.
    if (t.from >= 0 && t.from != ls.state) continue;
    if (t.from < 0 && t.to == ls.state && !t.canTransitionToSelf) continue;
    if (t.hasExitTime) {
      // Looping states offer a fractional exit time on every pass.
      const float when = (cur.loop && t.exitTime < 1.0f) ? nt - std::floor(nt) : nt;
      // For a looping 2 second state with exit time 0.75, 1.8 seconds gives 0.9 and passes, while
      // 2.2 gives 0.1 and waits for the next chance. Exit times of 1 or more use the total, so 2
      // means after two full loops.
      if (when < t.exitTime) continue;
    }
    if (!ConditionsHold(t, ls)) continue;
    ConsumeTriggers(t);
    StartTransition(layer, t.to, t.duration, 0.0f);
    break;
  }
}

void Animator::Step(float dt) {
  if (!m_controller || m_layers.empty()) return;
  const AnimatorControllerPtr keep = m_controller;  // an event may swap the controller
  const float scaled = dt * speed;
  // Time in a state must not run backwards, so a negative step is dropped. A zero step still goes
  // through and can fire entry events and take transitions.
  if (scaled < 0.0f) return;
  // After a controller swap the layers belong to the new controller, so the remaining layers and
  // the hooks are skipped for this step.
  for (int l = 0; l < int(m_layers.size()) && keep == m_controller; ++l) StepLayer(l, scaled);
  if (keep != m_controller) return;
  CallAnimatorHooks(*keep);
}

// The receivers are collected first (a hook may add or remove components)
// into a list kept between steps, so a steady step allocates nothing.
void Animator::CallAnimatorHooks(const AnimatorController& controller) {
  if (!gameObject) return;
  std::vector<Ref<Component>> local;
  // A hook that steps this animator again gets its own list, because the outer call is still
  // walking the shared one.
  std::vector<Ref<Component>>& targets = m_callingHooks ? local : m_hookTargets;
  targets.clear();
  for (auto& c : gameObject->components())
    if (c->hookMask() & kHookAnimatorEvents) targets.emplace_back(c.get());
  if (targets.empty()) return;
  // Only the outermost call clears the flag, so it stays set while nested calls return.
  const bool outer = !m_callingHooks;
  m_callingHooks = true;
  for (int l = 0; l < int(controller.layers.size()); ++l)
    if (controller.layers[size_t(l)].ikPass)
      for (auto& r : targets)
        if (Component* c = r.get()) c->OnAnimatorIK(l);
  // Runs after the IK calls of all layers. Each reference is resolved again, as an earlier hook
  // may have removed its component.
  for (auto& r : targets)
    if (Component* c = r.get()) c->OnAnimatorMove();
  if (outer) m_callingHooks = false;
  // Drops the references but keeps the vector's storage for the next step.
  targets.clear();
}

// An index out of range gives a default result with valid false, so IsName on it is false for any
// name.
AnimatorStateInfo Animator::InfoOf(int layer, int state, float time) const {
  AnimatorStateInfo info;
  if (!m_controller || layer < 0 || layer >= int(m_controller->layers.size()) || state < 0) return info;
  const AnimatorLayerDef& L = m_controller->layers[size_t(layer)];
  const AnimatorStateDef& st = L.states[size_t(state)];
  info.name = st.name;
  info.fullPath = L.name + "." + st.name;
  info.length = st.length;
  info.loop = st.loop;
  info.speed = st.speed;
  // 3 seconds in a 2 second state give 1.5, halfway through the second loop. A state without
  // length reports 0.
  info.normalizedTime = st.length > 0.0f ? time / st.length : 0.0f;
  info.valid = true;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= int(m_layers.size())) return {};
  const LayerState& ls = m_layers[size_t(layer)];
  return InfoOf(layer, ls.state, ls.time);
}

// Outside a transition the result is not valid.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= int(m_layers.size()) || m_layers[size_t(layer)].next < 0) return {};
  const LayerState& ls = m_layers[size_t(layer)];
  return InfoOf(layer, ls.next, ls.nextTime);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  AnimatorTransitionInfo t;
  if (!IsInTransition(layer)) return t;
  const LayerState& ls = m_layers[size_t(layer)];
  t.from = InfoOf(layer, ls.state, ls.time).name;
  t.to = InfoOf(layer, ls.next, ls.nextTime).name;
  t.duration = ls.blendLength;
  // Capped at 1, as the last step can overshoot the blend length. 0.1 seconds into a 0.25 second
  // blend gives 0.4.
  t.normalizedTime = ls.blendLength > 0.0f ? std::min(1.0f, ls.blend / ls.blendLength) : 1.0f;
  return t;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < int(m_layers.size()) && m_layers[size_t(layer)].next >= 0;
}

std::string Animator::GetLayerName(int layer) const {
  if (!m_controller || layer < 0 || layer >= int(m_controller->layers.size())) return {};
  return m_controller->layers[size_t(layer)].name;
}

int Animator::GetLayerIndex(const std::string& name) const {
  if (!m_controller) return -1;
  for (size_t i = 0; i < m_controller->layers.size(); ++i)
    if (m_controller->layers[i].name == name) return int(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < int(m_layers.size()) ? m_layers[size_t(layer)].weight : 0.0f;
}

// Layer 0 is ignored and keeps the weight from its controller. Stepping does not read the weight,
// so a layer at 0 still advances and fires events.
void Animator::SetLayerWeight(int layer, float weight) {
  if (layer > 0 && layer < int(m_layers.size())) m_layers[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// Looks for event methods that no component on the object has registered, so a misspelt name shows
// up at Awake and not when the event is due. It only warns, and sees only the components present
// at that moment.
void Animator::CheckEventMethods() {
  if (!m_controller || !gameObject) return;
  for (const auto& L : m_controller->layers)
    for (const auto& st : L.states)
      for (const auto& e : st.events) {
        bool found = false;
        for (auto& c : gameObject->components())
          found = found || (c->classInfo() && c->classInfo()->FindMethod(e.method));
        if (!found) Warn("animation event has no receiver", st.name + ": " + e.method);
      }
}

// Rebind comes first because a controller set through reflection has not built its layers and
// parameters yet.
void Animator::Awake() {
  Rebind();
  CheckEventMethods();
}

// Rebuilds only when there are no layers, so disabling and enabling again keeps states and
// parameters.
void Animator::OnEnable() {
  if (m_layers.empty() && m_controller) Rebind();
}

void Animator::LateUpdate() { Step(Time::deltaTime); }

// The controller field writes m_controller directly, without the Rebind that SetController does.
void Animator::Reflect() {
  Registry::Class<Animator, Component>("Animator")
      .Field("controller", &Animator::m_controller)
      .Field("speed", &Animator::speed)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Field("cullingMode", &Animator::cullingMode)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger)
      .Method("Rebind", &Animator::Rebind);
}

}  // namespace ke
