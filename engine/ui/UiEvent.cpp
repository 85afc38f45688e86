/*
 * Turns the JSON form of a widget's calls into checked records and later runs them through
 * reflection. Read works in two stages: it settles class, method and fixed argument at once, then
 * queues a fix-up in the LoadContext that finds the target object. Until that fix-up has run, a
 * call has no target and InvokePersistent skips it. RemapRefs moves the calls of a copied object
 * tree over to the copies.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace ke {

using nlohmann::json;

namespace {

const char* KindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Float:
      return "a float";
    case ArgKind::String:
      return "a string";
    case ArgKind::Bool:
      return "a bool";
    case ArgKind::Object:
      return "an object";
  }
  return "?";
}

// Reads the argument as the kind the method declares. Each break leads to the shared type error at
// the end, which replaces whatever the number readers left in err.
bool ReadFixedArg(PersistentCall& call, const json& a, std::string& err) {
  switch (call.method->arg) {
    case ArgKind::None:
      err = "method \"" + call.methodName + "\" takes no argument";
      return false;
    case ArgKind::Int: {
      int v = 0;
      // The integer test refuses 1.0 as well as 1.5, which the JSON library holds as
      // floating-point numbers.
      if (!a.is_number_integer() || !JsonToInt(a, v, err)) break;
      call.arg = v;
      return true;
    }
    case ArgKind::Float: {
      float v = 0.0f;
      if (!JsonToFloat(a, v, err)) break;
      call.arg = v;
      return true;
    }
    case ArgKind::Bool:
      if (!a.is_boolean()) break;
      call.arg = a.get<bool>();
      return true;
    case ArgKind::String:
      if (!a.is_string()) break;
      call.arg = a.get<std::string>();
      return true;
    case ArgKind::Object:
      // Null is a valid fixed argument: objectArg stays empty and the method gets a null object.
      if (!a.is_string() && !a.is_null()) break;
      return true;  // resolved with the target
  }
  err = "method \"" + call.methodName + "\" takes " + KindName(call.method->arg);
  return false;
}

}  // namespace

bool PersistentCalls::Read(const json& j, LoadContext& ctx, ArgKind dynamicKind, std::string& err) {
  if (!j.is_array()) {
    err = "expected an array of calls";
    return false;
  }
  calls.clear();
  calls.reserve(j.size());  // fix-ups below keep pointers into the vector
  for (size_t i = 0; i < j.size(); ++i) {
    const json& cj = j[i];
    const std::string at = "call " + std::to_string(i) + ": ";
    if (!cj.is_object()) {
      err = at + "expected an object with target, component and method";
      return false;
    }
    for (auto it = cj.begin(); it != cj.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg") {
        err = at + "unknown key \"" + it.key() + "\"";
        return false;
      }
    if (!cj.contains("target") || !cj["target"].is_string() || !cj.contains("component") ||
        !cj["component"].is_string() || !cj.contains("method") || !cj["method"].is_string()) {
      err = at + "target, component and method must be strings";
      return false;
    }
    PersistentCall call;
    call.targetPath = cj["target"].get<std::string>();
    call.className = cj["component"].get<std::string>();
    call.methodName = cj["method"].get<std::string>();
    const ClassInfo* info = Registry::Find(call.className);
    if (!info) {
      err = at + "unknown class \"" + call.className + "\"";
      return false;
    }
    call.method = info->FindMethod(call.methodName);
    if (!call.method) {
      err = at + call.className + " has no method \"" + call.methodName + "\"";
      return false;
    }
    // Without "arg" the method must take nothing or the very kind the event passes: under a bool
    // event a bool method may omit it, an int method may not.
    if (cj.contains("arg")) {
      call.hasArg = true;
      if (!ReadFixedArg(call, cj["arg"], err)) {
        err = at + err;
        return false;
      }
    } else if (call.method->arg != ArgKind::None && call.method->arg != dynamicKind) {
      err = at + "method \"" + call.methodName + "\" takes " + KindName(call.method->arg) + ": give \"arg\"";
      return false;
    }
    calls.push_back(std::move(call));
    // One push per array entry stays within the reserve, so this address holds. The list must not
    // grow or move before the fix-ups have run.
    PersistentCall* target = &calls.back();
    // The path is copied now, because the fix-up runs later, when the context may stand at another
    // object.
    const std::string where = ctx.objectPath;
    const json objectArg = (target->hasArg && target->method->arg == ArgKind::Object) ? cj["arg"] : json();
    ctx.fixups.push_back([target, &ctx, where, at, objectArg](std::string& e) {
      GameObject* go = ResolveObjectPath(ctx, target->targetPath, e);
      if (!go) {
        e = where + ": " + at + e;
        return false;
      }
      const ClassInfo* want = Registry::Find(target->className);
      Component* found = nullptr;
      // The first component of the class, or of one derived from it, wins; naming a base class
      // therefore reaches whichever match comes first on the object.
      for (auto& c : go->components())
        if (c->classInfo() && c->classInfo()->IsA(want)) {
          found = c.get();
          break;
        }
      if (!found) {
        e = where + ": " + at + "\"" + target->targetPath + "\" has no " + target->className;
        return false;
      }
      target->target = Ref<Component>(found);
      if (objectArg.is_string()) {
        GameObject* a = ResolveObjectPath(ctx, objectArg.get<std::string>(), e);
        if (!a) {
          e = where + ": " + at + e;
          return false;
        }
        target->objectArg = Ref<GameObject>(a);
      }
      return true;
    });
  }
  return true;
}

// Binds the target directly, with no fix-up; targetPath gets just the object's own name. The
// argument kind is not checked here, so a method of a kind the event does not pass is added but
// skipped on invoke.
bool PersistentCalls::AddPersistentCall(Component* target, const std::string& method) {
  if (!target || !target->classInfo()) return false;
  const MethodInfo* mi = target->classInfo()->FindMethod(method);
  if (!mi) return false;
  PersistentCall call;
  call.targetPath = target->gameObject ? target->gameObject->name : "";
  call.className = target->classInfo()->name;
  call.methodName = method;
  call.target = Ref<Component>(target);
  call.method = mi;
  calls.push_back(std::move(call));
  return true;
}

// A fixed argument wins over the widget's value. When a float event passes 0.5, a float method
// without "arg" gets 0.5 and one with "arg": 2 gets 2.
void PersistentCalls::InvokePersistent(const MethodArg& dynamic, ArgKind dynamicKind) const {
  // Copy: a call may reload the widget's data or destroy its object.
  const std::vector<PersistentCall> snapshot = calls;
  for (const PersistentCall& call : snapshot) {
    Component* c = call.target.get();
    if (!c || !call.method || !call.method->call) continue;
    if (call.hasArg) {
      if (call.method->arg == ArgKind::Object)
        call.method->call(c, MethodArg(static_cast<Object*>(call.objectArg.get())));
      else
        call.method->call(c, call.arg);
    } else if (call.method->arg == ArgKind::None) {
      call.method->call(c, MethodArg());
    } else if (call.method->arg == dynamicKind) {
      call.method->call(c, dynamic);
    }
  }
}

void UiEvent::Invoke() const {
  InvokePersistent(MethodArg(), ArgKind::None);
  // Iterates over a copy, since a listener that adds or clears listeners would invalidate the
  // loop's iterators.
  const auto listeners = m_listeners;
  for (auto& f : listeners) f();
}

bool FromJson(UiEvent& out, const json& j, LoadContext& ctx, std::string& err) { return ReadEvent(out, j, ctx, err); }

// Both references need the map: with target alone remapped, a copied call would still pass the
// original's object as its argument.
void RemapRefs(PersistentCalls& e, const RefRemap& m) {
  for (PersistentCall& call : e.calls) {
    RemapRefs(call.target, m);
    RemapRefs(call.objectArg, m);
  }
}

}  // namespace ke
