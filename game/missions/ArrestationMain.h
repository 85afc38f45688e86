#pragma once
// The arrest police call: a traffic car picked as the target is rammed until
// its damage reaches NeedDamage, or is won when the car ends in the water.
// The chase behaviour on the traffic car itself comes with the traffic cars;
// this side keeps the damage gauge and the outcome.
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kv {

class OnePoliceMission;

class ArrestationMain : public ke::Component {
 public:
  float NeedDamage = 1.0f;
  float MaxDistToSlow = 90.0f;
  float MaxSpeed = 25.0f;
  float ChangeLaneTime = 6.0f;

  // Run-time.
  float CarDamage = 0.0f;
  bool isFinnished = false;
  bool detectionSoundPlaying = false;
  std::string objectiveText;
  ke::Ref<OnePoliceMission> currentMission;
  ke::Ref<ke::GameObject> targetCar;

  // Picks the traffic car to stop; false when there is none.
  bool PreStartMission(OnePoliceMission* mission);
  void StartMission();
  void EndMission();

  void SetCarDamage(const glm::vec3& posContact);
  void SetCarDamageStop();
  void AIFailedWater();
  // Delayed call by name once the arrest is done.
  void MissionOK();

  static void Reflect();
};

}  // namespace kv
