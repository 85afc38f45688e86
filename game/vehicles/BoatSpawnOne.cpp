/*
 * Decides which model a boat spot parks and hands its BoatEnum lists to the SpawnOne interface as
 * plain ints.
 */
#include "game/vehicles/BoatSpawnOne.h"

#include "engine/reflect/Registry.h"

namespace kv {

namespace {
// Order and duplicates are kept; an empty list gives an empty vector.
std::vector<int> ToIds(const std::vector<Config::BoatEnum>& list) {
  std::vector<int> out;
  out.reserve(list.size());
  for (Config::BoatEnum id : list) out.push_back(static_cast<int>(id));
  return out;
}
}  // namespace

void BoatSpawnOne::Reflect() {
  ke::Registry::Class<BoatSpawnOne, SpawnOne>("BoatSpawnOne")
      .Field("BoatID", &BoatSpawnOne::BoatID)
      .Field("RecommendedBoat", &BoatSpawnOne::RecommendedBoat)
      .Field("BlackListBoat", &BoatSpawnOne::BlackListBoat);
}

VehicleOne* BoatSpawnOne::GetNewVehicle() {
  // Only a debug mission spot parks the boat named by BoatID; the others ask for the Default
  // record.
  if (IsDebugMissionSpot()) return RecordFor(static_cast<int>(BoatID));
  return RecordFor(static_cast<int>(Config::BoatEnum::Default));
}

std::vector<int> BoatSpawnOne::GetRecommendedVehicle() { return ToIds(RecommendedBoat); }
std::vector<int> BoatSpawnOne::GetBlacklistVehicle() { return ToIds(BlackListBoat); }

}  // namespace kv
