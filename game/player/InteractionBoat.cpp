/*
 * Passes control to thisVehicle as a boat when the interaction starts, with Config::isRestarting
 * as the hub's init flag.
 */
#include "game/player/InteractionBoat.h"

#include "engine/reflect/Registry.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

void InteractionBoat::Reflect() { ke::Registry::Class<InteractionBoat, InteractiveObject>("InteractionBoat"); }

void InteractionBoat::StartInteraction(Character*) {
  ChangeControl(Config::PlayerControlEnum::Boat, Config::isRestarting, thisVehicle.get());
}

}  // namespace kv
