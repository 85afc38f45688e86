/*
 * Lets a vehicle spot offer helicopters: Reflect registers the enum fields, and the overrides turn
 * them into the integer ids and vehicle record that SpawnOne deals in.
 */
#include "game/vehicles/HelicopterSpawnOne.h"

#include "engine/reflect/Registry.h"

namespace kv {

namespace {
std::vector<int> ToIds(const std::vector<Config::HeliEnum>& list) {
  std::vector<int> out;
  out.reserve(list.size());
  for (Config::HeliEnum id : list) out.push_back(static_cast<int>(id));
  return out;
}
}  // namespace

void HelicopterSpawnOne::Reflect() {
  ke::Registry::Class<HelicopterSpawnOne, SpawnOne>("HelicopterSpawnOne")
      .Field("HelicopterID", &HelicopterSpawnOne::HelicopterID)
      .Field("RecommendedHelicopter", &HelicopterSpawnOne::RecommendedHelicopter)
      .Field("BlackListHelicopter", &HelicopterSpawnOne::BlackListHelicopter);
}

VehicleOne* HelicopterSpawnOne::GetNewVehicle() {
  // HelicopterID picks the parked record only on a debug mission spot; elsewhere it does not
  // affect this result.
  if (IsDebugMissionSpot()) return RecordFor(static_cast<int>(HelicopterID));
  return RecordFor(static_cast<int>(Config::HeliEnum::Default));
}

std::vector<int> HelicopterSpawnOne::GetRecommendedVehicle() { return ToIds(RecommendedHelicopter); }
std::vector<int> HelicopterSpawnOne::GetBlacklistVehicle() { return ToIds(BlackListHelicopter); }

}  // namespace kv
