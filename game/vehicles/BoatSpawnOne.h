#pragma once
#include <vector>

#include "game/core/Config.h"
#include "game/vehicles/SpawnOne.h"

namespace kv {

class BoatSpawnOne : public SpawnOne {
 public:
  static void Reflect();

  // Every ordinary spot parks its kind's Default model; the own id heads the chooser's list.
  VehicleOne* GetNewVehicle() override;
  int GetVehicleID() override { return static_cast<int>(BoatID); }
  std::vector<int> GetRecommendedVehicle() override;
  std::vector<int> GetBlacklistVehicle() override;

  Config::BoatEnum BoatID = Config::BoatEnum::Default;
  std::vector<Config::BoatEnum> RecommendedBoat;
  std::vector<Config::BoatEnum> BlackListBoat;
};

}  // namespace kv
