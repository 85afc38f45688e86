/*
 * Chooses the vehicle record for a car spawn point and hands its recommended and blacklisted cars
 * to the SpawnOne base as plain integer ids.
 */
#include "game/vehicles/CarSpawnOne.h"

#include "engine/reflect/Registry.h"

namespace kv {

namespace {
// Keeps order and duplicates; an empty list gives an empty result.
std::vector<int> ToIds(const std::vector<Config::CarEnum>& list) {
  std::vector<int> out;
  out.reserve(list.size());
  for (Config::CarEnum id : list) out.push_back(static_cast<int>(id));
  return out;
}
}  // namespace

void CarSpawnOne::Reflect() {
  ke::Registry::Class<CarSpawnOne, SpawnOne>("CarSpawnOne")
      .Field("CarID", &CarSpawnOne::CarID)
      .Field("RecommendedCar", &CarSpawnOne::RecommendedCar)
      .Field("BlackListCar", &CarSpawnOne::BlackListCar);
}

// The spot's own CarID counts only at a debug mission spot; everywhere else the Default car's
// record is returned.
VehicleOne* CarSpawnOne::GetNewVehicle() {
  if (IsDebugMissionSpot()) return RecordFor(static_cast<int>(CarID));
  return RecordFor(static_cast<int>(Config::CarEnum::Default));
}

std::vector<int> CarSpawnOne::GetRecommendedVehicle() { return ToIds(RecommendedCar); }
std::vector<int> CarSpawnOne::GetBlacklistVehicle() { return ToIds(BlackListCar); }

}  // namespace kv
