/*
 * Null-tolerant reads of the player and the vehicles, so display code can ask without checking
 * what exists. The pointer from OfficerInReach can go straight into VehicleOf or MissionOf, where
 * a dynamic_cast decides whether the object has such a vehicle or mission.
 */
#include "game/ui/PlayerState.h"

#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/InteractionBasejump.h"
#include "game/player/InteractiveObject.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/AircraftPhysics.h"
#include "game/vehicles/HelicopterPhysics.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv::PlayerState {

float OfficerSpeed() {
  Character* c = Config::MyCharacter.get();
  return c ? c->Speed : 0.0f;
}

int OfficerStatus() {
  Character* c = Config::MyCharacter.get();
  return c ? int(c->Status) : -1;
}

ke::Component* OfficerInReach() {
  Character* c = Config::MyCharacter.get();
  CharacterInteraction* seat = c ? c->interaction.get() : nullptr;
  return seat ? seat->currentInteractiveObject.get() : nullptr;
}

// dynamic_cast gives null for a null pointer as well as for another type, so both cases end in a
// null vehicle.
VehiclePhysics* VehicleOf(ke::Component* interactive) {
  auto* o = dynamic_cast<InteractiveObject*>(interactive);
  return o ? o->thisVehicle.get() : nullptr;
}

MissionOne* MissionOf(ke::Component* interactive) {
  auto* o = dynamic_cast<InteractionBasejump*>(interactive);
  return o ? o->thisMission.get() : nullptr;
}

bool AirplaneFlying(VehiclePhysics* v) {
  auto* a = dynamic_cast<AircraftPhysics*>(v);
  return a && a->Status == AircraftPhysics::StatusEnum::Fly;
}

bool AirplaneOnWater(VehiclePhysics* v) {
  auto* a = dynamic_cast<AircraftPhysics*>(v);
  return a && a->Status == AircraftPhysics::StatusEnum::Water;
}

// Unlike the airplane tests, this one answers true for null and for a vehicle that is not a
// helicopter.
bool HelicopterOnGround(VehiclePhysics* v) {
  auto* h = dynamic_cast<HelicopterPhysics*>(v);
  return !h || h->IsOnGround;
}

}  // namespace kv::PlayerState
