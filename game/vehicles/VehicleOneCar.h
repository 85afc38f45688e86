/*
 * Vehicle record for a car, whose GetID returns its CarEnum value as an int.
 */
#pragma once
#include "game/vehicles/VehicleOne.h"

namespace kv {

class VehicleOneCar : public VehicleOne {
 public:
  static void Reflect();

  int GetID() override { return static_cast<int>(Id); }

  Config::CarEnum Id = Config::CarEnum::Default;
};

}  // namespace kv
