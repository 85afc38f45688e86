#pragma once
#include "game/vehicles/VehicleOne.h"

namespace kv {

class VehicleOneAirplane : public VehicleOne {
 public:
  static void Reflect();

  int GetID() override { return static_cast<int>(Id); }

  Config::AircraftEnum Id = Config::AircraftEnum::Default;
  // Water-capable model; the chooser matches it with the spot's IsWaterMission.
  bool isWater = false;
};

}  // namespace kv
