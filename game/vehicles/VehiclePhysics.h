#pragma once
// Common base of the four vehicle models. It carries what every vehicle
// shares (identity, its spot and mission, speed, fuel, damage, crash state,
// the ground probe's result, spawn offsets, chase-camera presets) and the six
// virtual operations through which the game treats any vehicle alike.
// A vehicle template is a holder object whose first child carries the model.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/Config.h"

namespace kv {

class MissionOne;
class SpawnOne;

class VehiclePhysics : public ke::Component {
 public:
  static void Reflect();

  virtual void SetSpawn(SpawnOne* spawn);
  virtual bool GetEngineOn() { return true; }
  virtual void SetMaxSpeedInit() {}
  virtual void SetMaxSpeed(float /*speed*/) {}
  virtual void StopAll() {}
  virtual void StartAll() {}

  // Player input and hand-over. The control hub and the input router call
  // these on the vehicle of the controlled kind without knowing its model;
  // each model overrides the ones its kind answers, the rest do nothing.
  virtual void InputChangeControl(bool /*isActive*/) {}
  virtual void InputReset() {}
  virtual void InputResetSoft() {}
  virtual void StartAfterLoadingMission() {}
  // Car and boat: throttle and steering.
  virtual void InputMotor(float /*force*/) {}
  virtual void InputSteer(float /*force*/) {}
  // Car: parking brake and nitro.
  virtual void InputBreak(bool /*on*/) {}
  virtual void InputNos(bool /*on*/) {}
  // Airplane: stick, throttle, automatic hand brake, gear and brakes.
  virtual void InputPitch(float /*pitch*/) {}
  virtual void InputRoll(float /*roll*/) {}
  virtual void InputThrust(float /*thrust*/) {}
  virtual void InputAutoHandBrake(bool /*on*/) {}
  virtual void GearOnOff(bool /*status*/) {}
  virtual void BreaksOnOff(bool /*status*/) {}
  // Helicopter: cyclic, collective and side force.
  virtual void InputTurn(float /*force*/) {}
  virtual void InputForward(float /*force*/) {}
  virtual void InputStrafe(float /*force*/) {}
  virtual void InputAltitude(float /*force*/) {}
  // Airplane and helicopter: the mission action button.
  virtual void InputAction(bool /*on*/) {}

  // Takes a handle so this header needs only the mission record's name.
  void SetMission(const ke::Ref<MissionOne>& mission) { CurrentMission = mission; }
  // The holder object of this vehicle (the model sits on its first child).
  ke::GameObject* VehicleRoot() const;

  std::string Name;
  int Id = 0;
  ke::Ref<SpawnOne> CurrentSpawn;
  ke::Ref<MissionOne> CurrentMission;
  bool isDetached = false;
  float Speed = 0.0f;
  float Speed01 = 0.0f;
  float Fuel = 0.0f;
  float Damage = 0.0f;
  bool IsCrashed = false;
  Config::GroundEnum GroundType = Config::GroundEnum::None;
  // Last hit of the downward ground probe; its distance minus 1 is the height above ground.
  ke::RaycastHit GroundHit;
  float SpawnYOffset = 0.0f;
  float SpawnXOffset = 0.0f;
  float coefRealVitesse = 4.0f;
  ke::Ref<ke::GameObject> goCharacterInterractiveCar;
  float CAMERA_DistanceDefault = 11.0f;
  float CAMERA_AngleDefault = 13.0f;
  float CAMERA_VectorUP = -0.8f;
  glm::vec2 CAMERA_maxAngleCamFollowPitch{0.0f, 0.0f};
  float CAMERA_NEARCLIP = 3.0f;
  std::vector<ke::Ref<ke::Transform>> CameraPostions;
};

}  // namespace kv
