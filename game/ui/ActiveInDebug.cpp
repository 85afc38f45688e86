/*
 * Switches its object on or off to match the debug flag, once, when it wakes.
 */
#include "game/ui/ActiveInDebug.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "game/core/Config.h"

namespace kv {

void ActiveInDebug::Awake() { gameObject->SetActive(Config::DEBUG); }

void ActiveInDebug::Reflect() { ke::Registry::Class<ActiveInDebug, ke::Component>("ActiveInDebug"); }

}  // namespace kv
