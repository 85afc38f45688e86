#pragma once
// A record of the vehicle registry: one per model the player can find parked
// or pick in the chooser. The four kinds add the model's id; a bare record
// answers id 0.
#include <string>

#include "engine/scene/Component.h"
#include "game/core/Config.h"

namespace kv {

class VehicleOne : public ke::Component {
 public:
  static void Reflect();

  virtual int GetID() { return 0; }

  std::string Name;
  // Template path of the vehicle; the first child of an instance carries the model.
  std::string PrefabGO;
  Config::UnlockTypeEnum UnlockType = Config::UnlockTypeEnum::PreUnlocked;
  float UnlockValue = 0.0f;
  // Picture name shown by the chooser.
  std::string Screenshot;
  // Run-time mark of the chooser; not scene data.
  bool IsRecommended = false;
};

}  // namespace kv
