/*
 * Registers the base-jump point with its mission reference; the interaction steps stay the base
 * class's empty ones.
 */
#include "game/player/InteractionBasejump.h"

#include "engine/reflect/Registry.h"
#include "game/core/MissionOne.h"

namespace kv {

void InteractionBasejump::Reflect() {
  ke::Registry::Class<InteractionBasejump, InteractiveObject>("InteractionBasejump")
      .Field("thisMission", &InteractionBasejump::thisMission);
}

}  // namespace kv
