#pragma once
#include "game/vehicles/SpawnOne.h"

namespace kv {

// A base-jump point: shows and hides like any spot and never parks a vehicle.
class BasejumpSpawnOne : public SpawnOne {
 public:
  static void Reflect();
};

}  // namespace kv
