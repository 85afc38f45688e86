#pragma once
#include <vector>

#include "game/core/Config.h"
#include "game/vehicles/SpawnOne.h"

namespace kv {

class HelicopterSpawnOne : public SpawnOne {
 public:
  static void Reflect();

  // Every ordinary spot parks its kind's Default model; the own id heads the chooser's list.
  VehicleOne* GetNewVehicle() override;
  int GetVehicleID() override { return static_cast<int>(HelicopterID); }
  std::vector<int> GetRecommendedVehicle() override;
  std::vector<int> GetBlacklistVehicle() override;

  Config::HeliEnum HelicopterID = Config::HeliEnum::Default;
  std::vector<Config::HeliEnum> RecommendedHelicopter;
  std::vector<Config::HeliEnum> BlackListHelicopter;
};

}  // namespace kv
