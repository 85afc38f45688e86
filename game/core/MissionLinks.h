#pragma once
// Links to the parts of the play scene whose classes are not written yet.
//
// The rule: a class that exists is called directly (a typed Ref<T>,
// GetComponent<T>() / GetComponentInChildren<T>(), or its scene singleton in
// Config), never through a hook or by name. This file keeps only links to
// classes still to come, each marked with the class it waits for; the change
// that writes a class deletes its links here, and the file goes with the last.
//
// Two kinds:
//  - calls by registered method name on a component found by class name, for
//    receivers the scene wires but whose class is still missing: while the
//    class is not registered the call does nothing; once it is registered, a
//    missing receiver or method is a fault and is logged;
//  - hooks for calls with several arguments or a result, installed by the
//    owning class when it is created. An empty hook does nothing.
#include <functional>
#include <string>

#include "engine/reflect/Registry.h"
#include "engine/scene/Object.h"

namespace kv {

class MissionLinks {
 public:
  MissionLinks() = delete;

  // Waits for ParagliderManager: Reset.
  static inline std::function<void()> ResetParaglider;

  // Drops every hook (tests).
  static void ResetForTests();

  // Calls `method` on the first component of class `className` on `go`.
  // False when nothing was called. While `className` is registered, a missing
  // object, component or method is logged as an error naming all three; a
  // caller whose receiver may be absent tests the object first.
  static bool CallComponent(ke::GameObject* go, const std::string& className, const std::string& method,
                            const ke::MethodArg& arg = {});
  // Calls `method` on `target`, a component found by class name; a missing
  // method on a present target is logged.
  static bool CallOn(ke::Component* target, const std::string& method, const ke::MethodArg& arg = {});
};

}  // namespace kv
