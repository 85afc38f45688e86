/*
 * Passes control to thisVehicle as an airplane when the interaction starts, with
 * Config::isRestarting as the hub's init flag.
 */
#include "game/player/InteractionAirplane.h"

#include "engine/reflect/Registry.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

void InteractionAirplane::Reflect() {
  ke::Registry::Class<InteractionAirplane, InteractiveObject>("InteractionAirplane");
}

void InteractionAirplane::StartInteraction(Character*) {
  ChangeControl(Config::PlayerControlEnum::Airplane, Config::isRestarting, thisVehicle.get());
}

}  // namespace kv
