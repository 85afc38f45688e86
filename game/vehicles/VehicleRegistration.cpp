/*
 * Runs the Reflect function of each vehicle component in turn, which enters its class, fields and
 * methods in the engine registry. A new vehicle component needs its header included above and its
 * own call in the list below.
 */
#include "game/vehicles/VehicleRegistration.h"

#include "game/vehicles/AICarController.h"
#include "game/vehicles/AircraftPhysics.h"
#include "game/vehicles/AirplaneSpawnOne.h"
#include "game/vehicles/AntiRollBar.h"
#include "game/vehicles/BasejumpSpawnOne.h"
#include "game/vehicles/BoatSpawnOne.h"
#include "game/vehicles/CarController.h"
#include "game/vehicles/CarPhysics.h"
#include "game/vehicles/CarSpawnOne.h"
#include "game/vehicles/Engine.h"
#include "game/vehicles/EngineTuto.h"
#include "game/vehicles/HeliEngine.h"
#include "game/vehicles/HeliRotorController.h"
#include "game/vehicles/HelicopterPhysics.h"
#include "game/vehicles/HelicopterSpawnOne.h"
#include "game/vehicles/Ombre.h"
#include "game/vehicles/PlaceholderVehicle.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/ToolSpeed.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleOne.h"
#include "game/vehicles/VehicleOneAirplane.h"
#include "game/vehicles/VehicleOneBoat.h"
#include "game/vehicles/VehicleOneCar.h"
#include "game/vehicles/VehicleOneHelicopter.h"
#include "game/vehicles/VehiclePhysics.h"
#include "game/vehicles/WaypointsContainer.h"

namespace kv {

void RegisterVehicleComponents() {
  // VehiclePhysics comes before PlaceholderVehicle, which names it as its base in its own
  // registration. Keep a base ahead of its derived classes when adding or moving calls.
  VehiclePhysics::Reflect();
  PlaceholderVehicle::Reflect();
  AircraftPhysics::Reflect();
  CarController::Reflect();
  CarPhysics::Reflect();
  AICarController::Reflect();
  WaypointsContainer::Reflect();
  HelicopterPhysics::Reflect();
  HeliRotorController::Reflect();
  HeliEngine::Reflect();
  AntiRollBar::Reflect();
  Engine::Reflect();
  EngineTuto::Reflect();
  Ombre::Reflect();
  // The same order holds for records: VehicleOne first, then the airplane, car, helicopter and
  // boat kinds that build on it.
  VehicleOne::Reflect();
  VehicleOneAirplane::Reflect();
  VehicleOneCar::Reflect();
  VehicleOneHelicopter::Reflect();
  VehicleOneBoat::Reflect();
  VehicleManager::Reflect();
  SpawnOne::Reflect();
  AirplaneSpawnOne::Reflect();
  ToolSpeed::Reflect();
  BoatSpawnOne::Reflect();
  CarSpawnOne::Reflect();
  HelicopterSpawnOne::Reflect();
  BasejumpSpawnOne::Reflect();
}

}  // namespace kv
