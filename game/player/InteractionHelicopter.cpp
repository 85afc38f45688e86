/*
 * Passes control to thisVehicle as a helicopter when the interaction starts, with
 * Config::isRestarting as the hub's init flag; the shared seat helpers do the rest.
 */
#include "game/player/InteractionHelicopter.h"

#include "engine/reflect/Registry.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

void InteractionHelicopter::Reflect() {
  ke::Registry::Class<InteractionHelicopter, InteractiveObject>("InteractionHelicopter");
}

void InteractionHelicopter::StartInteraction(Character*) {
  ChangeControl(Config::PlayerControlEnum::Helicopter, Config::isRestarting, thisVehicle.get());
}

}  // namespace kv
