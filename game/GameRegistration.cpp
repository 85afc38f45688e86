#include "game/GameRegistration.h"

#include "engine/EngineRegistration.h"
#include "game/missions/MissionRegistration.h"
#include "game/services/ServiceRegistration.h"

namespace kv {

void RegisterAllGameComponents() {
  ke::RegisterEngineComponents();
  RegisterMissionComponents();
  RegisterServiceComponents();
}

}  // namespace kv
