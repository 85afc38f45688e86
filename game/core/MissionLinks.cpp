/*
 * Calls methods by their registered names on components found by class name. CallComponent finds
 * the receiver and hands it to CallOn, which looks up the method in the class information and runs
 * it. Both return true only when a call was made.
 */
#include "game/core/MissionLinks.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace kv {

void MissionLinks::ResetForTests() {
  ResetParaglider = nullptr;
}

// A null target or one without class information returns false silently; only a missing method is
// logged.
bool MissionLinks::CallOn(ke::Component* target, const std::string& method, const ke::MethodArg& arg) {
  if (!target || !target->classInfo()) return false;
  const ke::MethodInfo* m = target->classInfo()->FindMethod(method);
  if (!m || !m->call) {
    ke::Log::Error("call by name failed", "no method " + target->classInfo()->name + "." + method + " on \"" +
                                              (target->gameObject ? target->gameObject->name : std::string()) + "\"");
    return false;
  }
  m->call(target, arg);
  return true;
}

bool MissionLinks::CallComponent(ke::GameObject* go, const std::string& className, const std::string& method,
                                 const ke::MethodArg& arg) {
  ke::Component* c = go ? go->GetComponent(className) : nullptr;
  if (!c) {
    // A class still to be written has no receiver yet: nothing to call.
    if (ke::Registry::Find(className))
      ke::Log::Error("call by name failed", "no " + className + " for " + className + "." + method + " on " +
                                                (go ? "\"" + go->name + "\"" : std::string("a missing object")));
    return false;
  }
  return CallOn(c, method, arg);
}

}  // namespace kv
