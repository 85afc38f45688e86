#pragma once
// The play scene's vehicle registry (Config::MyVehicleManager). On creation it
// lists the active records below each kind's container, in hierarchy order;
// the lists are not refreshed later. The records belong to the scene.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/vehicles/VehicleOneAirplane.h"
#include "game/vehicles/VehicleOneBoat.h"
#include "game/vehicles/VehicleOneCar.h"
#include "game/vehicles/VehicleOneHelicopter.h"

namespace kv {

class VehicleManager : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;

  // First record carrying `id` (airplanes, cars, helicopters, boats, each in
  // list order); the first airplane record when none does; null when there is
  // no airplane record either.
  VehicleOne* GetVehicleFromID(int id) const;
  // One kind's records by Config::VehicleTypeEnum value; null outside 0..3.
  const std::vector<ke::Ref<VehicleOne>>* GetAllVehicle(int VehcileType) const;

  std::vector<ke::Ref<VehicleOneAirplane>> AllAircrafts;
  std::vector<ke::Ref<VehicleOneCar>> AllCars;
  std::vector<ke::Ref<VehicleOneHelicopter>> AllHelicopters;
  std::vector<ke::Ref<VehicleOneBoat>> AllBoats;

  ke::Ref<ke::GameObject> AircraftContainer;
  ke::Ref<ke::GameObject> CarContainer;
  ke::Ref<ke::GameObject> HeliContainer;
  ke::Ref<ke::GameObject> BoatContainer;

 private:
  // The four lists as base records, in the order of VehicleTypeEnum.
  std::vector<ke::Ref<VehicleOne>> m_byKind[4];
};

}  // namespace kv
