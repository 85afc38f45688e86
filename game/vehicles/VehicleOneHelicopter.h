/*
 * Vehicle record for a helicopter, whose GetID returns its HeliEnum value as an int.
 */
#pragma once
#include "game/vehicles/VehicleOne.h"

namespace kv {

class VehicleOneHelicopter : public VehicleOne {
 public:
  static void Reflect();

  int GetID() override { return static_cast<int>(Id); }

  Config::HeliEnum Id = Config::HeliEnum::Default;
  // Scene data only.
  bool isWater = false;
};

}  // namespace kv
