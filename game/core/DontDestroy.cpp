/*
 * Marks the object as persistent in Awake(), as soon as the component comes alive.
 */
#include "game/core/DontDestroy.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"

namespace kv {

void DontDestroy::Awake() { ke::Object::DontDestroyOnLoad(gameObject); }

void DontDestroy::Reflect() { ke::Registry::Class<DontDestroy, ke::Component>("DontDestroy"); }

}  // namespace kv
