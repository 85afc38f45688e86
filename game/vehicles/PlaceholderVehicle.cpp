/*
 * Hands control of a parked vehicle over and back, with no motion of its own. Taking it enables
 * the model and its ground probe and, on the first take after SetSpawn, detaches it from its spot.
 * Giving it up lets the spot park a new one and switches the model off, at once or after a delay.
 */
#include "game/vehicles/PlaceholderVehicle.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/MissionOne.h"
#include "game/vehicles/Ombre.h"
#include "game/vehicles/SpawnOne.h"

namespace kv {

void PlaceholderVehicle::Reflect() {
  ke::Registry::Class<PlaceholderVehicle, VehiclePhysics>("PlaceholderVehicle")
      .Field("kind", &PlaceholderVehicle::kind)
      .Method("InputChangeControl", &PlaceholderVehicle::InputChangeControl)
      .Method("ActiveGetInCarCollider", &PlaceholderVehicle::ActiveGetInCarCollider)
      .Method("DisableAllDelayed", &PlaceholderVehicle::DisableAllDelayed);
}

void PlaceholderVehicle::Awake() {
  // Only the car starts with a full tank and intact body.
  if (kind == Config::VehicleTypeEnum::Car) {
    Fuel = 1.0f;
    Damage = 1.0f;
  }
  // Parked from the start: given up at once, without the delayed switch-off.
  InputChangeControl(false);
  // The call above has just scheduled the delayed switch-off for every kind but the boat, so it is
  // dropped here and done directly.
  CancelInvoke();
  DisableAllDelayed();
}

void PlaceholderVehicle::InputChangeControl(bool isActive) {
  // A switch-off still pending from an earlier exit would otherwise disable a vehicle that was
  // retaken in the meantime.
  CancelInvoke();
  if (isActive) {
    SetEnabled(true);
    if (Ombre* probe = GetComponent<Ombre>()) probe->SetEnabled(kind != Config::VehicleTypeEnum::Boat);
    ActiveGetInCarCollider(false);
    if (!isDetached) {
      isDetached = true;
      if (CurrentSpawn) CurrentSpawn->DetachVehicle();
      AirplaneMaps* maps = Config::MyAirplaneMaps.get();
      if (maps && CurrentMission) maps->GetInVehicle(CurrentMission.get());
    }
    return;
  }
  // DetachVehicle emptied the spot's CurrentVehicle, so this call can park a new one. A vehicle
  // that was never taken skips it.
  if (isDetached && CurrentSpawn) CurrentSpawn->GetOutVehicle();
  StopAll();
  ActiveGetInCarCollider(true);
  // A boat goes off at once, a helicopter after 2.5 s, the others after 1.5 s. The string must
  // match the method name registered in Reflect.
  if (kind == Config::VehicleTypeEnum::Boat)
    DisableAllDelayed();
  else
    Invoke("DisableAllDelayed", kind == Config::VehicleTypeEnum::Heli ? 2.5f : 1.5f);
}

void PlaceholderVehicle::ActiveGetInCarCollider(bool yes) {
  if (!goCharacterInterractiveCar) return;
  for (ke::Collider* c : goCharacterInterractiveCar->GetComponentsInChildren<ke::Collider>(true)) c->SetEnabled(yes);
}

void PlaceholderVehicle::DisableAllDelayed() {
  if (Ombre* probe = GetComponent<Ombre>()) probe->SetEnabled(false);
  SetEnabled(false);
}

}  // namespace kv
