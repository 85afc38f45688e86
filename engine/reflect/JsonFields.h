#pragma once
// Reading field values from scene data. Overloads of FromJson cover the value
// kinds the game's components use; a type of the engine can add its own
// overload in its namespace (found by argument-dependent look-up).
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Gradient.h"
#include "engine/core/JsonReader.h"
#include "engine/scene/Object.h"

namespace ke {

class GameObject;
class Transform;

// Collects reference fix-ups while a scene or template is built; they run
// once every object exists.
struct LoadContext {
  std::string file;
  std::string objectPath;
  // Resolves "A/B/C" against the unit being loaded (scene roots or template root).
  std::function<GameObject*(const std::string&)> resolve;
  std::vector<std::function<bool(std::string& err)>> fixups;
};

// Original object -> its clone, for Instantiate(object).
using RefRemap = std::map<const Object*, Object*>;

GameObject* ResolveObjectPath(LoadContext& ctx, const std::string& path, std::string& err);
// The object itself, its transform, or its first component `accepts` takes.
Object* ComponentOfObject(GameObject* go, const std::type_info& type, const std::function<bool(Object*)>& accepts);

bool FromJson(int& out, const nlohmann::json& j, LoadContext&, std::string& err);
bool FromJson(float& out, const nlohmann::json& j, LoadContext&, std::string& err);
bool FromJson(double& out, const nlohmann::json& j, LoadContext&, std::string& err);
bool FromJson(bool& out, const nlohmann::json& j, LoadContext&, std::string& err);
bool FromJson(std::string& out, const nlohmann::json& j, LoadContext&, std::string& err);
bool FromJson(glm::vec2& out, const nlohmann::json& j, LoadContext&, std::string& err);
bool FromJson(glm::vec3& out, const nlohmann::json& j, LoadContext&, std::string& err);
bool FromJson(glm::vec4& out, const nlohmann::json& j, LoadContext&, std::string& err);
bool FromJson(glm::quat& out, const nlohmann::json& j, LoadContext&, std::string& err);  // Euler degrees
bool FromJson(Color& out, const nlohmann::json& j, LoadContext&, std::string& err);  // [r,g,b,a] or "#rrggbb[aa]"
// {"colorKeys": [[t, colour], ...], "alphaKeys": [[t, a], ...], "mode": "Blend" | "Fixed"}
bool FromJson(Gradient& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);

template <class E>
  requires std::is_enum_v<E>
bool FromJson(E& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  int v = 0;
  if (!j.is_number_integer() || !JsonToInt(j, v, err)) {
    err = "expected an integer for an enumeration";
    return false;
  }
  out = static_cast<E>(v);
  return true;
}

// Plain record types describe their fields with
//   static void Fields(RecordFields<T>& f) { f("id", &T::id); ... }
template <class S>
struct RecordFields {
  std::vector<std::pair<std::string, std::function<bool(S&, const nlohmann::json&, LoadContext&, std::string&)>>>
      list;
  template <class F>
  void operator()(const std::string& name, F S::*m) {
    list.emplace_back(name, [m](S& s, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
      return FromJson(s.*m, j, ctx, err);
    });
  }
};

template <class S>
  requires requires(RecordFields<S>& f) { S::Fields(f); }
bool FromJson(S& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
  if (!j.is_object()) {
    err = "expected an object";
    return false;
  }
  static const RecordFields<S> fields = [] {
    RecordFields<S> f;
    S::Fields(f);
    return f;
  }();
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool found = false;
    for (auto& [name, set] : fields.list) {
      if (name != it.key()) continue;
      found = true;
      if (!set(out, it.value(), ctx, err)) {
        err = it.key() + ": " + err;
        return false;
      }
    }
    if (!found) {
      err = "unknown field \"" + it.key() + "\"";
      return false;
    }
  }
  return true;
}

template <class T>
bool FromJson(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);

// A reference field: an object path ("A/B/C"), or null. For a component
// type the component of that class on the named object is taken.
template <class T>
bool FromJson(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (!j.is_string()) {
    err = "expected an object path";
    return false;
  }
  const std::string path = j.get_ref<const std::string&>();
  Ref<T>* target = &out;
  const std::string where = ctx.objectPath;
  ctx.fixups.push_back([target, path, &ctx, where](std::string& e) {
    GameObject* go = ResolveObjectPath(ctx, path, e);
    if (!go) {
      e = where + ": " + e;
      return false;
    }
    Object* o = ComponentOfObject(go, typeid(T), [](Object* x) { return dynamic_cast<T*>(x) != nullptr; });
    T* typed = o ? dynamic_cast<T*>(o) : nullptr;
    if (!typed) {
      e = where + ": \"" + path + "\" has no component of the referenced type";
      return false;
    }
    *target = Ref<T>(typed);
    return true;
  });
  return true;
}

template <class T>
bool FromJson(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
  if (!j.is_array()) {
    err = "expected an array";
    return false;
  }
  out.clear();
  out.resize(j.size());  // reserve first: Ref fix-ups keep pointers into the vector
  for (size_t i = 0; i < j.size(); ++i)
    if (!FromJson(out[i], j[i], ctx, err)) {
      err = "[" + std::to_string(i) + "] " + err;
      return false;
    }
  return true;
}

template <class F>
struct IsRefLike : std::false_type {};
template <class T>
struct IsRefLike<Ref<T>> : std::true_type {};
template <class T>
struct IsRefLike<std::vector<Ref<T>>> : std::true_type {};
template <class F>
constexpr bool kIsRefLike = IsRefLike<F>::value;

template <class T>
void RemapRefs(Ref<T>& r, const RefRemap& m) {
  if (!r) return;
  auto it = m.find(r.get());
  if (it != m.end()) r = Ref<T>(static_cast<T*>(it->second));
}
template <class T>
void RemapRefs(std::vector<Ref<T>>& v, const RefRemap& m) {
  for (auto& r : v) RemapRefs(r, m);
}

}  // namespace ke
