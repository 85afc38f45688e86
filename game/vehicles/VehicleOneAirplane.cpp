/*
 * Registers the airplane record's id and water flag, with VehicleOne named as its base.
 */
#include "game/vehicles/VehicleOneAirplane.h"

#include "engine/reflect/Registry.h"

namespace kv {

void VehicleOneAirplane::Reflect() {
  ke::Registry::Class<VehicleOneAirplane, VehicleOne>("VehicleOneAirplane")
      .Field("Id", &VehicleOneAirplane::Id)
      .Field("isWater", &VehicleOneAirplane::isWater);
}

}  // namespace kv
