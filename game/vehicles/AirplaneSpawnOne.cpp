/*
 * Decides which model an airplane spot parks and hands its AircraftEnum lists to the SpawnOne
 * interface as plain ints.
 */
#include "game/vehicles/AirplaneSpawnOne.h"

#include "engine/reflect/Registry.h"

namespace kv {

namespace {
// Order and duplicates are kept; an empty list gives an empty vector.
std::vector<int> ToIds(const std::vector<Config::AircraftEnum>& list) {
  std::vector<int> out;
  out.reserve(list.size());
  for (Config::AircraftEnum id : list) out.push_back(static_cast<int>(id));
  return out;
}
}  // namespace

void AirplaneSpawnOne::Reflect() {
  ke::Registry::Class<AirplaneSpawnOne, SpawnOne>("AirplaneSpawnOne")
      .Field("AircraftID", &AirplaneSpawnOne::AircraftID)
      .Field("IsWaterMission", &AirplaneSpawnOne::IsWaterMission)
      .Field("RecommendedAircraft", &AirplaneSpawnOne::RecommendedAircraft)
      .Field("BlackListAircraft", &AirplaneSpawnOne::BlackListAircraft);
}

VehicleOne* AirplaneSpawnOne::GetNewVehicle() {
  // A debug mission spot is the one case where AircraftID picks the parked record; otherwise it
  // serves as the spot's own id.
  if (IsDebugMissionSpot()) return RecordFor(static_cast<int>(AircraftID));
  return RecordFor(static_cast<int>(Config::AircraftEnum::Default));
}

std::vector<int> AirplaneSpawnOne::GetRecommendedVehicle() { return ToIds(RecommendedAircraft); }
std::vector<int> AirplaneSpawnOne::GetBlacklistVehicle() { return ToIds(BlackListAircraft); }

}  // namespace kv
