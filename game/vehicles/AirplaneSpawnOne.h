#pragma once
#include <vector>

#include "game/core/Config.h"
#include "game/vehicles/SpawnOne.h"

namespace kv {

class AirplaneSpawnOne : public SpawnOne {
 public:
  static void Reflect();

  // Every ordinary spot parks its kind's Default model; the own id heads the chooser's list.
  VehicleOne* GetNewVehicle() override;
  int GetVehicleID() override { return static_cast<int>(AircraftID); }
  std::vector<int> GetRecommendedVehicle() override;
  std::vector<int> GetBlacklistVehicle() override;

  Config::AircraftEnum AircraftID = Config::AircraftEnum::Default;
  // The chooser offers only airplanes whose isWater equals it.
  bool IsWaterMission = false;
  std::vector<Config::AircraftEnum> RecommendedAircraft;
  std::vector<Config::AircraftEnum> BlackListAircraft;
};

}  // namespace kv
