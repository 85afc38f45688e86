/*
 * Fills one typed list per vehicle kind from its container, plus a parallel list of base records.
 * GetVehicleFromID searches the typed lists and GetAllVehicle hands out the base ones, so callers
 * can walk a kind without knowing its record class. Both answer from empty lists until Awake has
 * run.
 */
#include "game/vehicles/VehicleManager.h"

#include "engine/reflect/Registry.h"

namespace kv {

namespace {

// Writes each record to both lists in the same pass, so an index means the same record in either.
// A container that is not set leaves both empty.
template <class T>
void Collect(const ke::Ref<ke::GameObject>& container, std::vector<ke::Ref<T>>& out,
             std::vector<ke::Ref<VehicleOne>>& base) {
  out.clear();
  base.clear();
  if (!container) return;
  for (T* record : container->GetComponentsInChildren<T>(false)) {
    out.emplace_back(record);
    base.emplace_back(record);
  }
}

template <class T>
VehicleOne* FindId(const std::vector<ke::Ref<T>>& list, int id) {
  for (const auto& r : list)
    if (r && r->GetID() == id) return r.get();
  return nullptr;
}

}  // namespace

void VehicleManager::Reflect() {
  ke::Registry::Class<VehicleManager, ke::Component>("VehicleManager")
      .Field("AircraftContainer", &VehicleManager::AircraftContainer)
      .Field("CarContainer", &VehicleManager::CarContainer)
      .Field("HeliContainer", &VehicleManager::HeliContainer)
      .Field("BoatContainer", &VehicleManager::BoatContainer);
}

void VehicleManager::Awake() {
  Config::MyVehicleManager = this;
  Collect(AircraftContainer, AllAircrafts, m_byKind[0]);
  Collect(CarContainer, AllCars, m_byKind[1]);
  Collect(HeliContainer, AllHelicopters, m_byKind[2]);
  Collect(BoatContainer, AllBoats, m_byKind[3]);
}

// The kinds are searched in turn, so an id carried by both an airplane and a car returns the
// airplane.
VehicleOne* VehicleManager::GetVehicleFromID(int id) const {
  if (VehicleOne* r = FindId(AllAircrafts, id)) return r;
  if (VehicleOne* r = FindId(AllCars, id)) return r;
  if (VehicleOne* r = FindId(AllHelicopters, id)) return r;
  if (VehicleOne* r = FindId(AllBoats, id)) return r;
  // An unknown id parks the first airplane; with no airplane at all, nothing.
  return AllAircrafts.empty() ? nullptr : AllAircrafts.front().get();
}

const std::vector<ke::Ref<VehicleOne>>* VehicleManager::GetAllVehicle(int VehcileType) const {
  // The value is used directly as an index into m_byKind, which has four entries.
  if (VehcileType < 0 || VehcileType > 3) return nullptr;
  return &m_byKind[VehcileType];
}

}  // namespace kv
