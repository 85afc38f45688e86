#pragma once
// The enterable part of a parked vehicle (or a base-jump point): its start
// collider, seat and exit points and the officer model's animator triggers.
// The kinds below override what happens when the officer reaches the seat,
// when control passes to the vehicle and when he gets out.
#include <string>

#include "engine/scene/Component.h"
#include "game/core/Config.h"

namespace ke {
class Collider;
}

namespace kv {

class Character;
class CharacterInteraction;
class VehiclePhysics;

class InteractiveObject : public ke::Component {
 public:
  static void Reflect();

  virtual void PlayInteractionAudio(Character* /*officer*/) {}
  virtual void ReachInteraction(Character* /*officer*/) {}
  virtual void StartInteraction(Character* /*officer*/) {}
  virtual void InterruptInteraction(Character* /*officer*/) {}

  ke::Ref<ke::Collider> interactionStartCollider;
  std::string animatorTriggerStart;
  std::string animatorTriggerInterrupt;
  ke::Ref<VehiclePhysics> thisVehicle;
  ke::Ref<ke::Transform> FinalSitPos;
  ke::Ref<ke::Transform> FinalOutPos;

 protected:
  // The officer's root follows `seat` (his world pose kept).
  static void ParentOfficerTo(Character* officer, ke::Transform* seat);
  // Fires `trigger` on the officer's model; false without a model animator.
  static bool FireModelTrigger(Character* officer, const std::string& trigger);
  static void ChangeControl(Config::PlayerControlEnum kind, bool init, VehiclePhysics* vehicle);
  static CharacterInteraction* SeatOf(Character* officer);
  // What the airplane, boat and helicopter share: straight into the seat;
  // out by handing control back to the officer.
  void ReachSeat(Character* officer);
  void LeaveSeat(Character* officer);
};

}  // namespace kv
