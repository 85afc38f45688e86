// How a flight ends: the touchdown check that turns a gentle contact of the
// nose wheel into a landing, the collision rules, and the two failure
// handlers. A crash or drowning sets IsCrashed for good; an airplane
// abandoned by a jump-out crashes on its first contact without ending the run.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Transform.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionLinks.h"
#include "game/player/Character.h"
#include "game/vehicles/AircraftPhysics.h"

namespace kv {

using namespace ke;

namespace {

constexpr int kWaterLayer = 4;
constexpr int kOfficerLayer = 12;

int RandomSign() { return Random::Range(0, 2) == 0 ? -1 : 1; }

}  // namespace

void AircraftPhysics::CheckLanding() {
  WheelCollider* nose = FrontWheel.get();
  if (!nose || !nose->enabled() || currentFlyWait > 0.0f) return;
  WheelHit hit;
  if (!nose->GetGroundHit(hit) || !hit.collider) return;
  const glm::vec3 v = thisRigidbody->velocity();
  colisionSpeedFwd = std::fabs(glm::dot(v, transform->forward()));
  colisionSpeedDown = std::fabs(v.y);
  const bool onWater = hit.collider->gameObject->layer == kWaterLayer;
  if (colisionSpeedDown < GROUND_LAND_SPEEDDOWN_BEFORECRASH) {
    if (onWater) {
      if (hasWaterLanding)
        SwitchWater();
      else
        FailedWater(hit.collider);
    } else if (IsJumpingOut) {
      FailedCrash(1.0f);
    } else if (hasWaterLanding) {
      FailedCrash(0.0f);
    } else {
      SwitchGround(false);
    }
    return;
  }
  if (onWater)
    FailedWater(hit.collider);
  else
    FailedCrash(1.0f);
}

void AircraftPhysics::OnCollisionEnter(const Collision& collision) {
  if (Config::Step != 1 && Config::Step != 5) return;
  if (!collision.gameObject || collision.gameObject->layer == kOfficerLayer || !enabled()) return;
  colisionSpeedFwd = std::fabs(glm::dot(collision.relativeVelocity, transform->forward()));
  colisionSpeedDown = std::fabs(collision.relativeVelocity.y);
  if (collision.gameObject->layer == kWaterLayer) {
    FailedWater(collision.collider);
    return;
  }
  if ((Status == StatusEnum::Fly && !collision.gameObject->CompareTag("Aimant")) || IsJumpingOut) {
    FailedCrash(1.0f);
    return;
  }
  if (colisionSpeedFwd >= GROUND_SPEED_BEFORECRASH || !GearON) FailedCrash(0.0f);
}

void AircraftPhysics::CrashGearOffOnGround() { FailedCrash(0.0f); }

void AircraftPhysics::LoseRun(const std::string& reason) {
  // The reason first: killing the officer already ends the run.
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) maps->LostExplication = reason;
  if (Character* officer = Config::MyCharacter.get()) officer->InputKill(0.0f);
  if (ManageMission* flow = Config::myMissionManager.get()) flow->LostMission();
}

void AircraftPhysics::FailedCrash(float forceCrashVitesse) {
  if (IsCrashed) return;
  IsCrashed = true;
  if (Rigidbody* body = thisRigidbody.get()) {
    body->useGravity = true;
    body->drag = 4.0f;
  }
  if (thisLights) MissionLinks::CallComponent(thisLights.get(), "LightsManager", "DisableAll");
  StopAll();
  if (ExplodeAircraft) MissionLinks::CallComponent(ExplodeAircraft.get(), "ExplodeAll", "Explode", forceCrashVitesse);
  if (IsJumpingOut) {
    Invoke("DisableAllDelayed", 1.5f);
    return;
  }
  LoseRun(GearON ? "Your plane has crashed" : "You forgot to extend <color=orange>Landing Gears ON</color>");
}

void AircraftPhysics::FailedWater(Collider* other) {
  if (IsCrashed) return;
  IsCrashed = true;
  // The water lets the wreck through: a river plane is switched off, any
  // other water volume becomes a trigger.
  if (other) {
    // Waits for WaterRiverTrigger: found by class name until it is written.
    if (Component* river = other->gameObject->GetComponent("WaterRiverTrigger"))
      MissionLinks::CallOn(river, "SetTrigger");
    else
      other->isTrigger = true;
  }
  if (Rigidbody* body = thisRigidbody.get()) {
    body->useGravity = true;
    body->angularDrag = 0.8f;
    body->AddRelativeTorque(glm::vec3(3000.0f, 2000.0f * RandomSign(), 2000.0f * RandomSign()), ForceMode::Impulse);
    body->drag = 4.0f;
  }
  if (WatterSplash) WatterSplash->SetActive(true);
  if (thisLights) MissionLinks::CallComponent(thisLights.get(), "LightsManager", "DisableAll");
  StopAll();
  if (ExplodeAircraft) MissionLinks::CallComponent(ExplodeAircraft.get(), "ExplodeAll", "Explode", 0.0f);
  if (IsJumpingOut) {
    Invoke("DisableAllDelayed", 1.5f);
    return;
  }
  LoseRun("Your plane has crashed");
}

}  // namespace kv
