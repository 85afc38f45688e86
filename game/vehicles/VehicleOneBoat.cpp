/*
 * Registers the boat record's id, with VehicleOne as its base.
 */
#include "game/vehicles/VehicleOneBoat.h"

#include "engine/reflect/Registry.h"

namespace kv {

void VehicleOneBoat::Reflect() {
  ke::Registry::Class<VehicleOneBoat, VehicleOne>("VehicleOneBoat").Field("Id", &VehicleOneBoat::Id);
}

}  // namespace kv
