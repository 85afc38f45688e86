#include "game/GameRegistration.h"

#include "engine/EngineRegistration.h"
#include "game/core/CoreRegistration.h"
#include "game/missions/MissionRegistration.h"
#include "game/services/ServiceRegistration.h"

namespace kv {

void RegisterAllGameComponents() {
  ke::RegisterEngineComponents();
  RegisterCoreComponents();
  RegisterMissionComponents();
  RegisterServiceComponents();
}

}  // namespace kv
