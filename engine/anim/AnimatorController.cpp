/*
 * Turns controller JSON into parameters, layers, states, transitions and events, with states
 * referred to by index. Load finds an asset file, runs ReadJson on it and keeps the result in one
 * shared cache; FromJson sends a name through Load but parses an inline object afresh, outside the
 * cache. The read order matters: conditions look up parameters, while transitions and
 * controller-level events look up states, so those must be read first. ReadMethodArg and
 * CallMethodOnObject are the two ends of an event: one reads its argument, the other delivers it
 * to components.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/image/AssetPath.h"
#include "engine/scene/GameObject.h"

namespace ke {
namespace {
std::unordered_map<std::string, AnimatorControllerPtr>& Cache() {
  static std::unordered_map<std::string, AnimatorControllerPtr> cache;
  return cache;
}

using nlohmann::json;

bool ReadEvent(JsonObjectReader& r, AnimationEventDef& e) {
  r.Req("method", e.method).Opt("time", e.time);
  if (r && e.method.empty()) r.Fail("method", "empty");
  if (r && r.Has("arg") && !ReadMethodArg(r.value()["arg"], e.arg)) r.Fail("arg", "expected a number, string or bool");
  return bool(r);
}

// Names must match exactly, case included; an unknown one leaves `t` as it was.
bool ReadParamType(const std::string& s, AnimatorControllerParameterType& t) {
  using T = AnimatorControllerParameterType;
  if (s == "Float")
    t = T::Float;
  else if (s == "Int")
    t = T::Int;
  else if (s == "Bool")
    t = T::Bool;
  else if (s == "Trigger")
    t = T::Trigger;
  else
    return false;
  return true;
}

bool ReadMode(const std::string& s, AnimatorConditionMode& m) {
  using M = AnimatorConditionMode;
  if (s == "If")
    m = M::If;
  else if (s == "IfNot")
    m = M::IfNot;
  else if (s == "Greater")
    m = M::Greater;
  else if (s == "Less")
    m = M::Less;
  else if (s == "Equals")
    m = M::Equals;
  else if (s == "NotEqual")
    m = M::NotEqual;
  else
    return false;
  return true;
}
}  // namespace

// Integers are tested before numbers in general, because is_number() is true for both: 2 becomes
// an int, 2.0 a float. On failure `out` keeps its old value.
bool ReadMethodArg(const nlohmann::json& j, MethodArg& out) {
  if (j.is_null())
    out = std::monostate{};
  else if (j.is_boolean())
    out = j.get<bool>();
  else if (j.is_number_integer()) {
    int v = 0;
    std::string e;
    if (!JsonToInt(j, v, e)) return false;
    out = v;
  } else if (j.is_number()) {
    float v = 0.0f;
    std::string e;
    if (!JsonToFloat(j, v, e)) return false;
    out = v;
  } else if (j.is_string())
    out = j.get<std::string>();
  else
    return false;
  return true;
}

bool CallMethodOnObject(GameObject* go, const std::string& method, const MethodArg& arg) {
  if (!go) return false;
  // Collect first: a called method may add or remove components.
  std::vector<std::pair<Ref<Component>, const MethodInfo*>> targets;
  for (auto& c : go->components())
    if (c->classInfo())
      if (const MethodInfo* m = c->classInfo()->FindMethod(method)) targets.emplace_back(Ref<Component>(c.get()), m);
  // The Ref is asked again just before each call, so a target whose Ref went null during an
  // earlier call is skipped. The result still counts it, since it reports what was found, not what
  // ran.
  for (auto& [ref, m] : targets)
    if (Component* c = ref.get()) m->call(c, arg);
  return !targets.empty();
}

// With duplicate names the first state wins. Transitions and defaultState store this index, so
// states must not be reordered afterwards.
int AnimatorLayerDef::FindState(const std::string& n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return int(i);
  return -1;
}

// Any error stops the read; `err` names the path in the file
// ("layers[0].states[1].events[0].method: missing").
bool AnimatorController::ReadJson(const json& j, std::string& err) {
  // Clearing first lets an object be read again without piling up entries. A failed read can leave
  // it half filled, so callers should drop it.
  parameters.clear();
  layers.clear();
  JsonObjectReader r(j, "", err);
  r.Opt("name", name);
  if (!r) return false;
  r.ForEachObject("parameters", [&](JsonObjectReader& p) {
    AnimatorParameterDef d;
    std::string type = "Float";
    p.Req("name", d.name).Opt("type", type);
    if (p && !ReadParamType(type, d.type)) p.Fail("type", "unknown type \"" + type + "\"");
    if (p && p.Has("default")) {
      // A numeric default fills both the float and the int whatever the declared type: 2.7 gives
      // 2.7 and 2. The clamp bounds are the largest floats that still fit an int, as converting a
      // larger one would be undefined.
      const json& v = p.value()["default"];
      std::string e;
      if (v.is_boolean())
        d.defaultBool = v.get<bool>();
      else if (!JsonToFloat(v, d.defaultFloat, e))
        p.Fail("default", e);
      else if (v.is_number_integer() && !JsonToInt(v, d.defaultInt, e))
        p.Fail("default", e);
      else if (!v.is_number_integer())
        d.defaultInt = int(std::clamp(d.defaultFloat, -2147483520.0f, 2147483520.0f));
    }
    if (p) parameters.push_back(d);
    return bool(p);
  });
  if (!r) return false;
  r.ForEachObject("layers", [&](JsonObjectReader& lr) {
    AnimatorLayerDef L;
    // A layer is pushed only once fully read, so an empty list here means this is the base layer.
    L.name = layers.empty() ? "Base Layer" : "Layer";
    L.weight = layers.empty() ? 1.0f : 0.0f;
    std::string def;
    lr.Opt("name", L.name).Opt("weight", L.weight).Opt("ikPass", L.ikPass).Opt("default", def);
    if (layers.empty()) L.weight = 1.0f;  // the base layer always counts fully
    lr.ForEachObject("states", [&](JsonObjectReader& sr) {
      AnimatorStateDef st;
      sr.Req("name", st.name).Opt("length", st.length).Opt("loop", st.loop).Opt("speed", st.speed);
      if (sr && st.name.empty()) sr.Fail("name", "empty");
      sr.ForEachObject("events", [&](JsonObjectReader& er) {
        AnimationEventDef e;
        if (ReadEvent(er, e)) st.events.push_back(std::move(e));
        return bool(er);
      });
      if (sr) L.states.push_back(std::move(st));
      return bool(sr);
    });
    if (!lr) return false;
    if (L.states.empty()) lr.Fail("states", "layer has no states");
    // No "default" picks the first state; an unknown name gives -1, which the next line rejects.
    L.defaultState = def.empty() ? 0 : L.FindState(def);
    if (lr && L.defaultState < 0) lr.Fail("default", "unknown state \"" + def + "\"");
    // Two lists put any-state transitions first while keeping data order within each: A->B,
    // Any->C, B->A ends up as Any->C, A->B, B->A.
    std::vector<AnimatorTransitionDef> anyState, fromState;
    lr.ForEachObject("transitions", [&](JsonObjectReader& tr) {
      AnimatorTransitionDef t;
      std::string from, to;
      tr.Opt("from", from).Req("to", to).Opt("duration", t.duration).Opt("exitTime", t.exitTime);
      tr.Opt("canTransitionToSelf", t.canTransitionToSelf);
      if (!tr) return false;
      const bool any = from == "Any" || from == "AnyState";
      t.from = any ? -1 : L.FindState(from);
      t.to = L.FindState(to);
      // -1 stands for both "any state" and "not found", so `any` has to tell them apart. A missing
      // "from" is an empty name, which no state can have, and fails here.
      if ((t.from < 0 && !any) || t.to < 0) {
        tr.Fail(nullptr, "transition " + from + " -> " + to + " names an unknown state");
        return false;
      }
      // Without the key, exitTime keeps its default of 1, the end of the state, and counts only if
      // the flag is set below.
      t.hasExitTime = tr.Has("exitTime");
      tr.ForEachObject("conditions", [&](JsonObjectReader& cr) {
        AnimatorConditionDef c;
        std::string mode = "If";
        cr.Req("parameter", c.parameter).Opt("threshold", c.threshold).Opt("mode", mode);
        if (cr && !ReadMode(mode, c.mode)) cr.Fail("mode", "unknown condition mode \"" + mode + "\"");
        bool known = false;
        for (auto& p : parameters) known = known || p.name == c.parameter;
        if (cr && !known) cr.Fail("parameter", "unknown parameter \"" + c.parameter + "\"");
        if (cr) t.conditions.push_back(c);
        return bool(cr);
      });
      if (!tr) return false;
      // Without conditions a transition waits for the end of its state.
      if (t.conditions.empty() && t.from >= 0) t.hasExitTime = true;
      (t.from < 0 ? anyState : fromState).push_back(t);
      return true;
    });
    if (!lr) return false;
    L.transitions = std::move(anyState);
    L.transitions.insert(L.transitions.end(), fromState.begin(), fromState.end());
    layers.push_back(std::move(L));
    return true;
  });
  if (!r) return false;
  r.ForEachObject("events", [&](JsonObjectReader& er) {
    std::string st, clip;
    er.Opt("state", st).Opt("clip", clip);
    // "clip" is used only when "state" is missing or empty.
    if (st.empty()) st = clip;
    AnimationEventDef e;
    if (!ReadEvent(er, e)) return false;
    // Only the first layer holding the state gets the event: a "Run" in layers 0 and 1 receives it
    // in layer 0. It goes after the events listed in the state itself, with no sorting by time.
    for (auto& L : layers)
      if (int i = L.FindState(st); i >= 0) {
        L.states[size_t(i)].events.push_back(e);
        return true;
      }
    er.Fail("state", "unknown state \"" + st + "\"");
    return false;
  });
  if (!r) return false;
  if (layers.empty()) {
    err = "controller has no layers";
    return false;
  }
  return true;
}

AnimatorControllerPtr AnimatorController::Load(const std::string& assetName) {
  auto& cache = Cache();
  // Only successes are cached, so a bad asset is read and logged again on each call.
  if (auto it = cache.find(assetName); it != cache.end()) return it->second;
  std::string full, err;
  if (!ResolveAssetPath("animators/" + assetName + ".json", full, err)) {
    Log::Error("animator controller load failed", err);
    return nullptr;
  }
  json j;
  if (!ReadJsonFile(full, j, err)) {
    Log::Error("animator controller load failed", err);
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->name = assetName;
  bool ok = false;
  try {
    ok = c->ReadJson(j, err);
  } catch (const std::exception& e) {  // a case the checked reads missed: refuse, never end the program
    err = e.what();
  }
  if (!ok) {
    Log::Error("animator controller load failed", full + ": " + err);
    return nullptr;
  }
  // ReadJson may have replaced the name with the file's own "name"; the asset name wins.
  c->name = assetName;
  cache[assetName] = c;
  return c;
}

// Controllers still held elsewhere stay alive; the next Load builds a new object from the file.
void AnimatorController::ClearCache() { Cache().clear(); }

bool FromJson(AnimatorControllerPtr& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (j.is_string()) {
    out = AnimatorController::Load(j.get_ref<const std::string&>());
    if (!out) err = "animator controller \"" + j.get<std::string>() + "\" could not be loaded";
    return out != nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  // A bad inline object leaves `out` untouched, whereas a bad asset name sets it to null.
  if (!c->ReadJson(j, err)) return false;
  out = c;
  return true;
}

}  // namespace ke
