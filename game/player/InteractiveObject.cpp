/*
 * Holds the null-tolerant helpers from which the enterable kinds build their steps. Getting in
 * parents the officer to a seat, and getting out fires a trigger, returns control through the hub
 * and then marks his CharacterInteraction. Each helper skips its own part when an object is
 * absent, so the later parts still run.
 */
#include "game/player/InteractiveObject.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

void InteractiveObject::Reflect() {
  ke::Registry::Class<InteractiveObject, ke::Component>("InteractiveObject")
      .Field("interactionStartCollider", &InteractiveObject::interactionStartCollider)
      .Field("animatorTriggerStart", &InteractiveObject::animatorTriggerStart)
      .Field("animatorTriggerInterrupt", &InteractiveObject::animatorTriggerInterrupt)
      .Field("thisVehicle", &InteractiveObject::thisVehicle)
      .Field("FinalSitPos", &InteractiveObject::FinalSitPos)
      .Field("FinalOutPos", &InteractiveObject::FinalOutPos);
}

// It is originalParent, not the officer's own transform, that is moved under the seat. A missing
// root or seat leaves the hierarchy as it was.
void InteractiveObject::ParentOfficerTo(Character* officer, ke::Transform* seat) {
  ke::Transform* root = officer ? officer->originalParent.get() : nullptr;
  if (root && seat) root->SetParent(seat, true);
}

// The result tells whether an animator exists, not whether a trigger fired: an empty trigger name
// still gives true.
bool InteractiveObject::FireModelTrigger(Character* officer, const std::string& trigger) {
  ke::Animator* a = officer ? officer->animator.get() : nullptr;
  if (!a) return false;
  if (!trigger.empty()) a->SetTrigger(trigger);
  return true;
}

// Without a hub the request is dropped, not kept for later.
void InteractiveObject::ChangeControl(Config::PlayerControlEnum kind, bool init, VehiclePhysics* vehicle) {
  if (ControlManager* hub = Config::MyControl.get()) hub->ChangeControl(kind, init, vehicle);
}

CharacterInteraction* InteractiveObject::SeatOf(Character* officer) {
  return officer ? officer->interaction.get() : nullptr;
}

void InteractiveObject::ReachSeat(Character* officer) { ParentOfficerTo(officer, FinalSitPos.get()); }

// The state is written after ChangeControl, so it is the value that remains if the switch touches
// the same seat.
void InteractiveObject::LeaveSeat(Character* officer) {
  FireModelTrigger(officer, animatorTriggerInterrupt);
  ChangeControl(Config::PlayerControlEnum::Character, false, nullptr);
  if (CharacterInteraction* seat = SeatOf(officer)) seat->state = CharacterInteraction::State::InterruptInteraction;
}

}  // namespace kv
