#pragma once
// A car's enterable object: the officer walks round the car to the driver's
// door (corner colliders chained by InterractiveCheck), the door plays
// "DoorIn" and "DoorOut", and the model's animation events time the seat.
#include "game/player/InteractiveObject.h"

namespace ke {
class Animation;
}

namespace kv {

class InteractionCar : public InteractiveObject {
 public:
  static void Reflect();

  void ReachInteraction(Character* officer) override;
  void StartInteraction(Character* officer) override;
  void InterruptInteraction(Character* officer) override;

  // The door clips play unless the door is gone.
  bool HasDoor(VehiclePhysics* car) const;

  ke::Ref<ke::Collider> checkColliderFL;
  ke::Ref<ke::Collider> checkColliderFR;
  ke::Ref<ke::Collider> checkColliderBL;
  ke::Ref<ke::Collider> checkColliderBR;
  float SteerAltitude = 0.0f;
  ke::Ref<ke::Animation> frontLeftDoor;
};

}  // namespace kv
