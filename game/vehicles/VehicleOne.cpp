/*
 * Registers the fields shared by all vehicle records under their scene names, leaving out
 * IsRecommended because it is run-time state.
 */
#include "game/vehicles/VehicleOne.h"

#include "engine/reflect/Registry.h"

namespace kv {

void VehicleOne::Reflect() {
  ke::Registry::Class<VehicleOne, ke::Component>("VehicleOne")
      .Field("Name", &VehicleOne::Name)
      .Field("PrefabGO", &VehicleOne::PrefabGO)
      .Field("UnlockType", &VehicleOne::UnlockType)
      .Field("UnlockValue", &VehicleOne::UnlockValue)
      .Field("Screenshot", &VehicleOne::Screenshot);
}

}  // namespace kv
