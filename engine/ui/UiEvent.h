#pragma once
// Widget events: persistent calls authored in scene data plus listeners added
// at run time. A persistent call names a target object (path), a component
// class on it and a registered method, with an optional fixed argument:
//   "onClick": [ { "target": "Game/Logic", "component": "UiDemoCounter",
//                  "method": "Increment", "arg": 1 } ]
// Class and method are checked while the data is read and the target when the
// unit's references resolve, so a misspelt name fails the load, not the click.
// UiEventOf<T> also passes the widget's value (a toggle's bool, a slider's
// float) to calls that give no fixed argument and take a T.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/reflect/JsonFields.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Object.h"

namespace ke {

class Component;
class GameObject;

struct PersistentCall {
  std::string targetPath;
  std::string className;
  std::string methodName;
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  bool hasArg = false;  // fixed argument given in data
  MethodArg arg;
  Ref<GameObject> objectArg;  // fixed object argument (by path)
};

class PersistentCalls {
 public:
  PersistentCalls() = default;
  // Copies keep the authored calls only, as a copied object would.
  PersistentCalls(const PersistentCalls& o) : calls(o.calls) {}
  PersistentCalls& operator=(const PersistentCalls& o) {
    calls = o.calls;
    return *this;
  }

  std::vector<PersistentCall> calls;

  size_t GetPersistentEventCount() const { return calls.size(); }
  // Adds a call in code (tests, editors); false when the class has no such method.
  bool AddPersistentCall(Component* target, const std::string& method);

 protected:
  // `dynamic` is the widget's value (monostate for none); `dynamicKind` its kind.
  void InvokePersistent(const MethodArg& dynamic, ArgKind dynamicKind) const;
  // Parses the data form; `dynamicKind` is the kind the event passes.
  bool Read(const nlohmann::json& j, LoadContext& ctx, ArgKind dynamicKind, std::string& err);
  template <class E>
  friend bool ReadEvent(E& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);
};

class UiEvent : public PersistentCalls {
 public:
  UiEvent() = default;
  UiEvent(const UiEvent& o) : PersistentCalls(o) {}
  UiEvent& operator=(const UiEvent& o) {
    PersistentCalls::operator=(o);
    return *this;
  }

  void AddListener(std::function<void()> f) { m_listeners.push_back(std::move(f)); }
  void RemoveAllListeners() { m_listeners.clear(); }
  size_t listenerCount() const { return m_listeners.size(); }
  // Persistent calls in their order, then the listeners in theirs.
  void Invoke() const;

  static constexpr ArgKind kDynamicKind = ArgKind::None;

 private:
  std::vector<std::function<void()>> m_listeners;
};

template <class T>
constexpr ArgKind ArgKindOf() {
  if constexpr (std::is_same_v<T, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<T, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<T, float>)
    return ArgKind::Float;
  else
    return ArgKind::String;
}

template <class T>
class UiEventOf : public PersistentCalls {
 public:
  UiEventOf() = default;
  UiEventOf(const UiEventOf& o) : PersistentCalls(o) {}
  UiEventOf& operator=(const UiEventOf& o) {
    PersistentCalls::operator=(o);
    return *this;
  }

  void AddListener(std::function<void(T)> f) { m_listeners.push_back(std::move(f)); }
  void RemoveAllListeners() { m_listeners.clear(); }
  size_t listenerCount() const { return m_listeners.size(); }
  void Invoke(T value) const {
    InvokePersistent(MethodArg(value), kDynamicKind);
    const auto listeners = m_listeners;  // a listener may add or remove others
    for (auto& f : listeners) f(value);
  }

  static constexpr ArgKind kDynamicKind = ArgKindOf<T>();

 private:
  std::vector<std::function<void(T)>> m_listeners;
};

bool FromJson(UiEvent& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);
template <class T>
bool FromJson(UiEventOf<T>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
  return ReadEvent(out, j, ctx, err);
}
template <class E>
bool ReadEvent(E& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
  return out.Read(j, ctx, E::kDynamicKind, err);
}

// Copies of an object tree call the copies of their targets.
void RemapRefs(PersistentCalls& e, const RefRemap& m);
template <>
struct IsRefLike<UiEvent> : std::true_type {};
template <class T>
struct IsRefLike<UiEventOf<T>> : std::true_type {};

}  // namespace ke
