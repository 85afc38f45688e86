#pragma once
#include <vector>

#include "game/core/Config.h"
#include "game/vehicles/SpawnOne.h"

namespace kv {

class CarSpawnOne : public SpawnOne {
 public:
  static void Reflect();

  // Every ordinary spot parks its kind's Default model; the own id heads the chooser's list.
  VehicleOne* GetNewVehicle() override;
  int GetVehicleID() override { return static_cast<int>(CarID); }
  std::vector<int> GetRecommendedVehicle() override;
  std::vector<int> GetBlacklistVehicle() override;

  Config::CarEnum CarID = Config::CarEnum::Default;
  std::vector<Config::CarEnum> RecommendedCar;
  std::vector<Config::CarEnum> BlackListCar;
};

}  // namespace kv
