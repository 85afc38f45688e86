/*
 * Registers the car record's id, with VehicleOne as its base.
 */
#include "game/vehicles/VehicleOneCar.h"

#include "engine/reflect/Registry.h"

namespace kv {

void VehicleOneCar::Reflect() {
  ke::Registry::Class<VehicleOneCar, VehicleOne>("VehicleOneCar").Field("Id", &VehicleOneCar::Id);
}

}  // namespace kv
