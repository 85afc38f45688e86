/*
 * Registers the base-jump spot under SpawnOne, adding no fields.
 */
#include "game/vehicles/BasejumpSpawnOne.h"

#include "engine/reflect/Registry.h"

namespace kv {

void BasejumpSpawnOne::Reflect() { ke::Registry::Class<BasejumpSpawnOne, SpawnOne>("BasejumpSpawnOne"); }

}  // namespace kv
