#pragma once
// One-argument events raised by the on-screen buttons and the mission zones.
// Handlers are attached in scene data like any widget event (target object
// path, component class, method name, optional fixed "arg"), and a handler
// that gives no fixed argument receives the raised value:
//   "OnClick": [ { "target": "Control", "component": "InputClavier", "method": "OnClickGears" } ]
// They are the engine's widget events with the argument's type fixed, so
// loading, checking names at load and copying with an object all work alike.
#include "engine/ui/UiEvent.h"

namespace kv {

using ParameterEvent = ke::UiEventOf<bool>;
using ParameterEventInt = ke::UiEventOf<int>;
using ParameterEventFloat = ke::UiEventOf<float>;

}  // namespace kv
