#pragma once
// The AI driver of a car: steers its CarController toward the next waypoint
// of a loop, counts laps and, after the last one, brakes, kills the engine
// and sets `isFinnished` (missions wait for it). Missions slow it by a ratio
// of its top speed and switch its roof beacon.
#include "engine/scene/Component.h"
#include "game/core/Param2Point.h"

namespace ke {
class GameObject;
}

namespace kv {

class CarController;
class WaypointsContainer;

class AICarController : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  void FixedUpdate() override;

  void SetMaxSpeed(float ratio);
  void SetGyro(bool on);

  enum class AITypeEnum : int { FollowWaypoints = 0, ChasePlayer = 1 };

  ke::Ref<CarController> carController;
  ke::Ref<WaypointsContainer> waypointsContainer;
  int currentWaypoint = 0;
  bool isFinnished = false;
  AITypeEnum _AIType = AITypeEnum::FollowWaypoints;
  ke::Ref<ke::Transform> targetChase;
  bool limitSpeed = true;
  float maximumSpeed = 100.0f;  // km/h
  float currentmaximumSpeed = 100.0f;
  bool smoothedSteer = true;
  int TotalLap = 1;
  int lap = 0;
  bool isFinnishedOneWaypointBefore = false;
  // Waits for Gyrophare: the roof beacon's object, switched by name until that class exists.
  ke::Ref<ke::GameObject> MyGyro;
  bool RandomXCheckpoint = false;
  float XCheckpoint = 0.0f;
  int nbSensRandomX = 0;
  Param2Point myParam2Point;
  float steerInput = 0.0f;
  float gasInput = 0.0f;
  float brakeInput = 0.0f;
  float resetTime = 0.0f;  // s spent stuck before backing up
  float cornerSpeed = 50.0f;  // km/h wanted through a full-lock bend

  // The gas handed to the vehicle for the driver's own gas at `speed` km/h.
  float CappedGas(float gas, float speed) const;

 private:
  void FollowWaypoints(float dt);
  void Finish();

  float m_reverseTimer = 0.0f;
};

}  // namespace kv
