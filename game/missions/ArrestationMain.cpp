/*
 * Tracks one arrest from the choice of target to its outcome. PreStartMission picks the car and
 * resets the gauge, StartMission enables the component, and then either enough contact time or the
 * car's end in the water schedules MissionOK, which hands the win to the police manager. Both
 * outcomes test and set isFinnished, so just one of them counts per arrest.
 */
#include "game/missions/ArrestationMain.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/Config.h"
#include "game/missions/OnePoliceMission.h"
#include "game/missions/PoliceMissionManager.h"

namespace kv {

bool ArrestationMain::PreStartMission(OnePoliceMission* mission) {
  currentMission = mission;
  targetCar = nullptr;
  isFinnished = false;
  CarDamage = 0.0f;
  // Takes the first active car in the order the tag search returns, with no distance test.
  for (ke::GameObject* car : ke::GameObject::FindGameObjectsWithTag("TrafficCar")) {
    if (car->activeInHierarchy()) {
      targetCar = car;
      break;
    }
  }
  return targetCar != nullptr;
}

void ArrestationMain::StartMission() {
  SetEnabled(true);
  isFinnished = false;
  CarDamage = 0.0f;
}

void ArrestationMain::EndMission() {
  targetCar = nullptr;
  currentMission = nullptr;
  detectionSoundPlaying = false;
}

void ArrestationMain::SetCarDamage(const glm::vec3& /*posContact*/) {
  if (isFinnished) return;
  detectionSoundPlaying = true;
  // Damage grows with time, not per hit: called once per frame, 0.25 a second fills the default
  // NeedDamage of 1 in about 4 seconds of contact.
  CarDamage += 0.25f * ke::Time::deltaTime;
  if (CarDamage >= NeedDamage) {
    objectiveText = "Great Job !";
    isFinnished = true;
    Invoke("MissionOK", 1.0f);
    detectionSoundPlaying = false;
  }
}

void ArrestationMain::SetCarDamageStop() { detectionSoundPlaying = false; }

void ArrestationMain::AIFailedWater() {
  if (isFinnished) return;
  // Set before the delayed call, so ramming during the 0.8 s wait cannot schedule a second win.
  isFinnished = true;
  Invoke("MissionOK", 0.8f);
}

void ArrestationMain::MissionOK() {
  if (PoliceMissionManager* police = Config::MyMissionPolice.get()) police->MissionOK();
}

void ArrestationMain::Reflect() {
  ke::Registry::Class<ArrestationMain, ke::Component>("ArrestationMain")
      .Field("NeedDamage", &ArrestationMain::NeedDamage)
      .Field("MaxDistToSlow", &ArrestationMain::MaxDistToSlow)
      .Field("MaxSpeed", &ArrestationMain::MaxSpeed)
      .Field("ChangeLaneTime", &ArrestationMain::ChangeLaneTime)
      .Method("MissionOK", &ArrestationMain::MissionOK)
      .Method("SetCarDamageStop", &ArrestationMain::SetCarDamageStop)
      .Method("AIFailedWater", &ArrestationMain::AIFailedWater);
}

}  // namespace kv
