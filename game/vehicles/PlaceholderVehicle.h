#pragma once
// Stand-in vehicle model for the parked vehicles of the play world until each
// kind's own model exists. It takes and gives up control the way every model
// does (detach from the spot on the first take, tell the spot on leaving) and
// otherwise stays still.
#include "game/core/Config.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

class PlaceholderVehicle : public VehiclePhysics {
 public:
  static void Reflect();

  void Awake() override;

  void InputChangeControl(bool isActive) override;
  void ActiveGetInCarCollider(bool yes);
  void DisableAllDelayed();

  Config::VehicleTypeEnum kind = Config::VehicleTypeEnum::Airplane;
};

}  // namespace kv
