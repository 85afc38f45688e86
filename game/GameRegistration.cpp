#include "game/GameRegistration.h"

#include "engine/EngineRegistration.h"

namespace kv {

void RegisterAllGameComponents() {
  ke::RegisterEngineComponents();
}

}  // namespace kv
