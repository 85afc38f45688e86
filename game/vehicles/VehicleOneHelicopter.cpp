/*
 * Registers the helicopter record's id and water flag, with VehicleOne named as its base class.
 */
#include "game/vehicles/VehicleOneHelicopter.h"

#include "engine/reflect/Registry.h"

namespace kv {

void VehicleOneHelicopter::Reflect() {
  ke::Registry::Class<VehicleOneHelicopter, VehicleOne>("VehicleOneHelicopter")
      .Field("Id", &VehicleOneHelicopter::Id)
      .Field("isWater", &VehicleOneHelicopter::isWater);
}

}  // namespace kv
