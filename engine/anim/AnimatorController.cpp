#include "engine/anim/AnimatorController.h"

#include <fstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/image/AssetPath.h"
#include "engine/scene/GameObject.h"

namespace ke {
namespace {
std::unordered_map<std::string, AnimatorControllerPtr>& Cache() {
  static std::unordered_map<std::string, AnimatorControllerPtr> cache;
  return cache;
}

float Num(const nlohmann::json& j, const char* key, float def) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : def;
}
bool Flag(const nlohmann::json& j, const char* key, bool def) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}
std::string Str(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool ReadEvent(const nlohmann::json& j, AnimationEventDef& e, std::string& err) {
  e.method = Str(j, "method");
  if (e.method.empty()) {
    err = "event without a method";
    return false;
  }
  e.time = Num(j, "time", 0.0f);
  if (auto it = j.find("arg"); it != j.end() && !ReadMethodArg(*it, e.arg)) {
    err = "event " + e.method + ": bad arg";
    return false;
  }
  return true;
}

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

bool ReadMethodArg(const nlohmann::json& j, MethodArg& out) {
  if (j.is_null())
    out = std::monostate{};
  else if (j.is_boolean())
    out = j.get<bool>();
  else if (j.is_number_integer())
    out = j.get<int>();
  else if (j.is_number())
    out = j.get<float>();
  else if (j.is_string())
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
  for (auto& [ref, m] : targets)
    if (Component* c = ref.get()) m->call(c, arg);
  return !targets.empty();
}

int AnimatorLayerDef::FindState(const std::string& n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return int(i);
  return -1;
}

bool AnimatorController::ReadJson(const nlohmann::json& j, std::string& err) {
  if (!j.is_object()) {
    err = "expected a controller object";
    return false;
  }
  parameters.clear();
  layers.clear();
  if (j.contains("name")) name = Str(j, "name");
  for (const auto& p : j.value("parameters", nlohmann::json::array())) {
    AnimatorParameterDef d;
    d.name = Str(p, "name");
    if (d.name.empty() || !ReadParamType(p.value("type", std::string("Float")), d.type)) {
      err = "parameter \"" + d.name + "\": missing name or unknown type";
      return false;
    }
    if (auto it = p.find("default"); it != p.end()) {
      if (it->is_boolean())
        d.defaultBool = it->get<bool>();
      else if (it->is_number())
        d.defaultFloat = it->get<float>(), d.defaultInt = it->get<int>();
    }
    parameters.push_back(d);
  }
  for (const auto& lj : j.value("layers", nlohmann::json::array())) {
    AnimatorLayerDef L;
    L.name = lj.value("name", std::string(layers.empty() ? "Base Layer" : "Layer"));
    L.weight = Num(lj, "weight", layers.empty() ? 1.0f : 0.0f);
    if (layers.empty()) L.weight = 1.0f;  // the base layer always counts fully
    L.ikPass = Flag(lj, "ikPass", false);
    for (const auto& sj : lj.value("states", nlohmann::json::array())) {
      AnimatorStateDef s;
      s.name = Str(sj, "name");
      if (s.name.empty()) {
        err = L.name + ": state without a name";
        return false;
      }
      s.length = Num(sj, "length", 1.0f);
      s.loop = Flag(sj, "loop", false);
      s.speed = Num(sj, "speed", 1.0f);
      for (const auto& ej : sj.value("events", nlohmann::json::array())) {
        AnimationEventDef e;
        if (!ReadEvent(ej, e, err)) {
          err = L.name + "." + s.name + ": " + err;
          return false;
        }
        s.events.push_back(e);
      }
      L.states.push_back(std::move(s));
    }
    if (L.states.empty()) {
      err = L.name + ": layer has no states";
      return false;
    }
    const std::string def = Str(lj, "default");
    L.defaultState = def.empty() ? 0 : L.FindState(def);
    if (L.defaultState < 0) {
      err = L.name + ": unknown default state \"" + def + "\"";
      return false;
    }
    std::vector<AnimatorTransitionDef> anyState, fromState;
    for (const auto& tj : lj.value("transitions", nlohmann::json::array())) {
      AnimatorTransitionDef t;
      const std::string from = Str(tj, "from"), to = Str(tj, "to");
      t.from = (from == "Any" || from == "AnyState") ? -1 : L.FindState(from);
      t.to = L.FindState(to);
      if ((t.from < 0 && from != "Any" && from != "AnyState") || t.to < 0) {
        err = L.name + ": transition " + from + " -> " + to + " names an unknown state";
        return false;
      }
      t.duration = Num(tj, "duration", 0.25f);
      t.hasExitTime = tj.contains("exitTime");
      t.exitTime = Num(tj, "exitTime", 1.0f);
      t.canTransitionToSelf = Flag(tj, "canTransitionToSelf", false);
      for (const auto& cj : tj.value("conditions", nlohmann::json::array())) {
        AnimatorConditionDef c;
        c.parameter = Str(cj, "parameter");
        c.threshold = Num(cj, "threshold", 0.0f);
        if (!ReadMode(cj.value("mode", std::string("If")), c.mode)) {
          err = L.name + ": transition " + from + " -> " + to + ": unknown condition mode";
          return false;
        }
        bool known = false;
        for (auto& p : parameters) known = known || p.name == c.parameter;
        if (!known) {
          err = L.name + ": transition " + from + " -> " + to + ": unknown parameter \"" + c.parameter + "\"";
          return false;
        }
        t.conditions.push_back(c);
      }
      // Without conditions a transition waits for the end of its state.
      if (t.conditions.empty() && t.from >= 0) t.hasExitTime = true;
      (t.from < 0 ? anyState : fromState).push_back(t);
    }
    L.transitions = std::move(anyState);
    L.transitions.insert(L.transitions.end(), fromState.begin(), fromState.end());
    layers.push_back(std::move(L));
  }
  for (const auto& ej : j.value("events", nlohmann::json::array())) {
    const std::string st = Str(ej, "state").empty() ? Str(ej, "clip") : Str(ej, "state");
    AnimationEventDef e;
    if (!ReadEvent(ej, e, err)) return false;
    bool placed = false;
    for (auto& L : layers)
      if (int i = L.FindState(st); i >= 0) {
        L.states[size_t(i)].events.push_back(e);
        placed = true;
        break;
      }
    if (!placed) {
      err = "event " + e.method + ": unknown state \"" + st + "\"";
      return false;
    }
  }
  if (layers.empty()) {
    err = "controller has no layers";
    return false;
  }
  return true;
}

AnimatorControllerPtr AnimatorController::Load(const std::string& assetName) {
  auto& cache = Cache();
  if (auto it = cache.find(assetName); it != cache.end()) return it->second;
  std::string full, err;
  if (!ResolveAssetPath("animators/" + assetName + ".json", full, err)) {
    Log::Error("animator controller load failed", err);
    return nullptr;
  }
  std::ifstream f(full);
  if (!f) {
    Log::Error("animator controller load failed", "no file " + full);
    return nullptr;
  }
  nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
  auto c = std::make_shared<AnimatorController>();
  c->name = assetName;
  if (j.is_discarded() || !c->ReadJson(j, err)) {
    Log::Error("animator controller load failed", full + ": " + (j.is_discarded() ? "not valid JSON" : err));
    return nullptr;
  }
  c->name = assetName;
  cache[assetName] = c;
  return c;
}

void AnimatorController::ClearCache() { Cache().clear(); }

bool FromJson(AnimatorControllerPtr& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (j.is_string()) {
    out = AnimatorController::Load(j.get<std::string>());
    if (!out) err = "animator controller \"" + j.get<std::string>() + "\" could not be loaded";
    return out != nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  if (!c->ReadJson(j, err)) return false;
  out = c;
  return true;
}

}  // namespace ke
