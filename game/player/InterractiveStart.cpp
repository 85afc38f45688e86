/*
 * Registers a marker component that has no fields of its own.
 */
#include "game/player/InterractiveStart.h"

#include "engine/reflect/Registry.h"

namespace kv {

void InterractiveStart::Reflect() { ke::Registry::Class<InterractiveStart, ke::Component>("InterractiveStart"); }

}  // namespace kv
