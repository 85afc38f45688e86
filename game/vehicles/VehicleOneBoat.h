/*
 * Vehicle record for a boat, whose GetID returns its BoatEnum value as an int.
 */
#pragma once
#include "game/vehicles/VehicleOne.h"

namespace kv {

class VehicleOneBoat : public VehicleOne {
 public:
  static void Reflect();

  int GetID() override { return static_cast<int>(Id); }

  Config::BoatEnum Id = Config::BoatEnum::Default;
};

}  // namespace kv
