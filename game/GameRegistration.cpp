#include "game/GameRegistration.h"

#include "engine/EngineRegistration.h"
#include "game/core/CoreRegistration.h"
#include "game/player/PlayerRegistration.h"
#include "game/missions/MissionRegistration.h"
#include "game/services/ServiceRegistration.h"
#include "game/ui/UiRegistration.h"
#include "game/crosspromo/CrossPromoRegistration.h"
#include "game/vehicles/VehicleRegistration.h"

namespace kv {

void RegisterAllGameComponents() {
  ke::RegisterEngineComponents();
  RegisterCoreComponents();
  RegisterPlayerComponents();
  RegisterVehicleComponents();
  RegisterMissionComponents();
  RegisterServiceComponents();
  RegisterUiComponents();
  RegisterCrossPromoComponents();
}

}  // namespace kv
