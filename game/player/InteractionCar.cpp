/*
 * Runs the car's side of getting in and out. Reaching the door plays its clip and ties the officer
 * to the start collider; starting passes control to the car; interrupting fires the exit trigger,
 * plays the door clip, returns control and then marks the seat's state. HasDoor guards both clips,
 * so a lost door never stops the rest.
 */
#include "game/player/InteractionCar.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/CarPhysics.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

void InteractionCar::Reflect() {
  ke::Registry::Class<InteractionCar, InteractiveObject>("InteractionCar")
      .Field("checkColliderFL", &InteractionCar::checkColliderFL)
      .Field("checkColliderFR", &InteractionCar::checkColliderFR)
      .Field("checkColliderBL", &InteractionCar::checkColliderBL)
      .Field("checkColliderBR", &InteractionCar::checkColliderBR)
      .Field("SteerAltitude", &InteractionCar::SteerAltitude)
      .Field("frontLeftDoor", &InteractionCar::frontLeftDoor);
}

// A null car, or one that is not a CarPhysics, counts as still having its door: the cast gives
// null and no damage can be read.
bool InteractionCar::HasDoor(VehiclePhysics* car) const {
  if (!frontLeftDoor) return false;
  auto* model = dynamic_cast<CarPhysics*>(car);
  return !(model && model->isDoorLeftDestroyed());
}

void InteractionCar::ReachInteraction(Character* officer) {
  if (HasDoor(thisVehicle.get())) frontLeftDoor->Play("DoorIn");
  ke::Collider* start = interactionStartCollider.get();
  ParentOfficerTo(officer, start ? start->transform : nullptr);
}

void InteractionCar::StartInteraction(Character*) {
  ChangeControl(Config::PlayerControlEnum::Car, false, thisVehicle.get());
}

// A dead officer, or one without an animator, changes nothing at all: control stays with the car.
void InteractionCar::InterruptInteraction(Character* officer) {
  if (!officer || officer->Status == Character::StatusEnum::Dead || !officer->animator) return;
  FireModelTrigger(officer, animatorTriggerInterrupt);
  ControlManager* hub = Config::MyControl.get();
  // The hub's current vehicle is read before ChangeControl hands over a null one; thisVehicle
  // serves only when there is no hub.
  VehiclePhysics* driven = hub ? hub->MyVehicle.get() : thisVehicle.get();
  if (HasDoor(driven)) frontLeftDoor->Play("DoorOut");
  ChangeControl(Config::PlayerControlEnum::Character, false, nullptr);
  if (CharacterInteraction* seat = SeatOf(officer)) seat->state = CharacterInteraction::State::InterruptInteraction;
}

}  // namespace kv
