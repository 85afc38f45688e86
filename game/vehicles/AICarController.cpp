/*
 * Drives a car along a route by writing steering, gas and brake into the CarController on the same
 * object at each physics step. FixedUpdate hands over to FollowWaypoints, which aims at the
 * current waypoint, picks a speed for the bend, backs out when stuck and counts laps. After the
 * last lap Finish stops the car and takes control away, which also ends the updates here.
 */
#include "game/vehicles/AICarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/MissionLinks.h"
#include "game/core/Utils.h"
#include "game/vehicles/CarController.h"
#include "game/vehicles/WaypointsContainer.h"

namespace kv {

void AICarController::Reflect() {
  using A = AICarController;
  ke::Registry::Class<A, ke::Component>("AICarController")
      .Field("waypointsContainer", &A::waypointsContainer)
      .Field("_AIType", &A::_AIType)
      .Field("targetChase", &A::targetChase)
      .Field("limitSpeed", &A::limitSpeed)
      .Field("maximumSpeed", &A::maximumSpeed)
      .Field("smoothedSteer", &A::smoothedSteer)
      .Field("TotalLap", &A::TotalLap)
      .Field("isFinnishedOneWaypointBefore", &A::isFinnishedOneWaypointBefore)
      .Field("MyGyro", &A::MyGyro)
      .Field("RandomXCheckpoint", &A::RandomXCheckpoint)
      .Field("XCheckpoint", &A::XCheckpoint)
      .Field("cornerSpeed", &A::cornerSpeed)
      .Method("SetMaxSpeed", &A::SetMaxSpeed)
      .Method("SetGyro", &A::SetGyro);
}

void AICarController::Awake() {
  isFinnished = false;
  nbSensRandomX = Utils::nbRandomSens3();
  carController = GetComponent<CarController>();
  if (carController)
    carController->AIController = true;
  else
    ke::Log::Error("AICarController.Awake - no CarController on " + gameObject->name);
  currentmaximumSpeed = maximumSpeed;
  if (!waypointsContainer) waypointsContainer = ke::FindObjectOfType<WaypointsContainer>();
}

// Always scales maximumSpeed, so repeated calls do not compound. The result feeds only the cap in
// CappedGas; braking for bends still works from maximumSpeed.
void AICarController::SetMaxSpeed(float ratio) { currentmaximumSpeed = maximumSpeed * ratio; }

void AICarController::SetGyro(bool on) {
  if (MyGyro) MissionLinks::CallComponent(MyGyro.get(), "Gyrophare", "SetActive", on);
}

float AICarController::CappedGas(float gas, float speed) const {
  if (!limitSpeed) return gas;
  // A cap of 0 (or less) gives no gas at all rather than a division by zero.
  const float ratio = currentmaximumSpeed > 0.0f ? std::clamp(speed / currentmaximumSpeed, 0.0f, 1.0f) : 1.0f;
  // Full gas up to 90% of the cap, then a linear fade to none: with a cap of 100, a speed of 95
  // leaves half the gas.
  return gas * std::clamp(10.0f * (1.0f - ratio), 0.0f, 1.0f);
}

void AICarController::FixedUpdate() {
  CarController* car = carController.get();
  if (!car || !car->canControl) return;
  const float dt = ke::Time::fixedDeltaTime;
  if (_AIType == AITypeEnum::FollowWaypoints) FollowWaypoints(dt);
  if (isFinnished) car->steerInput = 0.0f;
}

void AICarController::FollowWaypoints(float dt) {
  CarController& car = *carController;
  WaypointsContainer* route = waypointsContainer.get();
  const int count = route ? route->Count() : 0;
  if (count == 0) return;
  // Keeps the index valid if the route has become shorter.
  currentWaypoint = std::clamp(currentWaypoint, 0, count - 1);
  ke::Transform* wp = route->At(currentWaypoint);
  if (!wp) return;

  // Aim point: the waypoint, shifted sideways when asked.
  glm::vec3 aim = wp->position();
  // The random shift wins over XCheckpoint when both are set.
  if (RandomXCheckpoint)
    aim += wp->right() * (float(nbSensRandomX) * 4.0f);
  else if (XCheckpoint != 0.0f)
    aim += wp->right() * XCheckpoint;
  myParam2Point.calculParam(transform->position(), aim, transform->eulerAngles().y);
  // Full lock from 35 upwards; an angleXZ of 17.5 gives 0.5.
  float steer = std::clamp(myParam2Point.angleXZ / 35.0f, -1.0f, 1.0f);
  if (car.direction < 0) steer = -steer;

  // Gas eases off in bends; a sharp bend at speed brakes.
  const float speed = car.speed;
  float gas = 1.0f - 0.5f * std::fabs(steer);
  float brake = 0.0f;
  // With a maximum of 100 and a cornerSpeed of 40, half lock wants 70. Braking starts above 80,
  // and at 85 it is (85 - 70) / 30 = 0.5.
  const float wanted = maximumSpeed - (maximumSpeed - cornerSpeed) * std::fabs(steer);
  if (speed > wanted + 10.0f) {
    gas = 0.0f;
    brake = std::clamp((speed - wanted) / 30.0f, 0.0f, 1.0f);
  }

  // Stuck: backs up for a while, steering the other way.
  if (m_reverseTimer > 0.0f) {
    m_reverseTimer -= dt;
    car.direction = -1;
    gas = 0.0f;
    // With direction at -1 the brake input acts as the gas for reversing.
    brake = 1.0f;
    steer = -steer;
    if (m_reverseTimer <= 0.0f) car.direction = 1;
  } else if (car.engineRunning && speed < 3.0f && gas > 0.5f) {
    resetTime += dt;
    // Three unbroken seconds below speed 3 under gas start 1.5 s of reversing; a step that does
    // not meet the condition restarts the count.
    if (resetTime > 3.0f) {
      resetTime = 0.0f;
      m_reverseTimer = 1.5f;
    }
  } else {
    resetTime = 0.0f;
  }

  // Passed once level with or beyond the waypoint's plane, however far to its side.
  glm::vec2 a(wp->forward().x, wp->forward().z);
  const glm::vec3 d = transform->position() - wp->position();
  glm::vec2 b(d.x, d.z);
  const bool degenerate = glm::length(a) < 1e-5f || glm::length(b) < 1e-5f;
  // Measured from the waypoint itself, not from the shifted aim. A waypoint with no horizontal
  // forward, or a car exactly on it, counts as passed.
  if (degenerate || glm::dot(a, b) >= 0.0f) {
    ++currentWaypoint;
    if (RandomXCheckpoint) nbSensRandomX = Utils::nbRandomSens3();
  }
  // With 5 waypoints and the flag set, the lap ends on passing the fourth.
  const int lapEnd = isFinnishedOneWaypointBefore ? count - 1 : count;
  if (currentWaypoint >= lapEnd) {
    currentWaypoint = 0;
    ++lap;
    if (lap >= TotalLap) {
      Finish();
      // Returning here keeps the code below from overwriting the stopping inputs set by Finish.
      return;
    }
  }

  // Feed the vehicle: capped gas forward; reversing uses the driver's gas as the brake.
  steerInput += (steer - steerInput) * std::clamp((smoothedSteer ? 10.0f : 20.0f) * dt, 0.0f, 1.0f);
  gasInput = gas;
  brakeInput = brake;
  car.steerInput = steerInput;
  if (car.direction > 0) {
    car.gasInput = CappedGas(gasInput, speed);
    car.brakeInput = brakeInput;
  } else {
    car.gasInput = 0.0f;
    car.brakeInput = std::max(gasInput, brakeInput);
  }
  car.handbrakeInput = 0.0f;
}

void AICarController::Finish() {
  CarController& car = *carController;
  car.brakeInput = 1.0f;
  car.steerInput = 0.0f;
  car.handbrakeInput = 1.0f;
  car.gasInput = 0.0f;
  // FixedUpdate returns early from now on, so the full brake and handbrake set above are not
  // replaced from here.
  car.canControl = false;
  SetGyro(false);
  isFinnished = true;
  car.KillEngine();
}

}  // namespace kv
