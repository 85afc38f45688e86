/*
 * Registers nextCheck, the link by which scene data chains one corner collider to the next.
 */
#include "game/player/InterractiveCheck.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"

namespace kv {

void InterractiveCheck::Reflect() {
  ke::Registry::Class<InterractiveCheck, ke::Component>("InterractiveCheck")
      .Field("nextCheck", &InterractiveCheck::nextCheck);
}

}  // namespace kv
