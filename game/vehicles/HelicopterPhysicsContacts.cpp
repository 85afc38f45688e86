// How a helicopter flight ends: the contact rules (landing on the skids,
// blade sparks or a crash), water and fire, the officer's jump-out and the
// engine-failure glide. A crash sets IsCrashed for good; a helicopter left by
// a jump-out crashes on its next contact without ending the run.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Terrain.h"
#include "engine/scene/Transform.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionLinks.h"
#include "game/core/Utils.h"
#include "game/player/Character.h"
#include "game/player/InteractiveObject.h"
#include "game/vehicles/HelicopterPhysics.h"

namespace kv {

using namespace ke;
using ES = HelicopterPhysics::EngineStatusEnum;

namespace {

constexpr int kWaterLayer = 4;
constexpr int kOfficerLayer = 12;

float RandomSign() { return Random::Range(0, 2) == 0 ? -1.0f : 1.0f; }

// Checks which of the helicopter's own colliders took the hit, not the object it struck, so skids,
// blades and hull can react differently. A missing collider matches no tag.
bool OwnTag(const Collision& c, const char* tag) { return c.thisCollider && c.thisCollider->gameObject->CompareTag(tag); }

}  // namespace

// Goes to the ground state only when every gate passes. Enter and stay callbacks both call it, so
// a touch refused at first can still become a landing on a later step of the same contact.
void HelicopterPhysics::LandingTest(const Collision& collision) {
  const ContactPoint contact = collision.GetContact(0);
  if (collision.gameObject && collision.gameObject->CompareTag("Terrain")) {
    Terrain* ground = terrain ? terrain : Terrain::activeTerrain();
    if (ground) {
      // The sampled height is relative to the terrain object, so its own y is added. With ground
      // at 10, a helicopter at 15 is 5 units up and is refused, while one at 12 goes on to the
      // other gates.
      const float h = ground->SampleHeight(contact.point) + ground->GetPosition().y;
      if (transform->position().y - h > 3.0f) return;
    }
  }
  // Without the IsOnGround test, the stay callback would call statusGround(true) again on every
  // step spent parked.
  if (IsOnGround || Speed >= CRASH_MAXSPEED) return;
  // The order of the enum matters here: a status below Engine_IDLEGROUND may land whatever the
  // altitude input is, the others only while it is under 0.2.
  if (!(forceAltitude < 0.2f || int(EngineStatus) < int(ES::Engine_IDLEGROUND))) return;
  if (!Utils::isHorizontale(contact.normal)) return;
  statusGround(true);
}

// Stores the spot where FixedUpdate puts SparksEffects. An entry starts sparks from Engine_STOP
// upward; a lasting contact starts them only if GetEngineOn() holds and IsPaleContact is not yet
// set.
void HelicopterPhysics::PaleContact(const Collision& collision, bool entry) {
  const ContactPoint contact = collision.GetContact(0);
  const float y = Pale1ColForSparks ? Pale1ColForSparks->position().y : contact.point.y;
  paleContactPos = glm::vec3(contact.point.x, y, contact.point.z);
  const bool engine = entry ? int(EngineStatus) >= int(ES::Engine_STOP) : GetEngineOn();
  if ((entry || !IsPaleContact) && engine) SparksOn(true);
}

void HelicopterPhysics::OnCollisionEnter(const Collision& collision) {
  // LandingTest and PaleContact read contact 0 without checking, so a collision with no contacts
  // has to stop here.
  if (IsCrashed || collision.contactCount() == 0 || !collision.gameObject) return;
  GameObject* other = collision.gameObject;
  if (other->layer == kWaterLayer) {
    FailedWater(collision.collider);
    return;
  }
  // This must stay ahead of the jump-out test, or touching an object on this layer after a
  // jump-out would wreck the helicopter.
  if (other->layer == kOfficerLayer) return;
  if (IsJumpingOut || IsEngineFailure) {
    FailedCrash(1.0f);
    return;
  }
  // An object tagged "Aimant" is spared the speed test only; the landing and spark rules below
  // still apply to it.
  if (CanCrash && !other->CompareTag("Aimant") &&
      (Speed > CRASH_MAXSPEED || std::fabs(SpeedAltitude) > CRASH_LAND_MAXSPEED)) {
    FailedCrash(1.0f);
    return;
  }
  if (OwnTag(collision, "Landing")) {
    LandingTest(collision);
  } else if (OwnTag(collision, "Pale") || OwnTag(collision, "Body")) {
    PaleContact(collision, true);
  }
}

void HelicopterPhysics::OnCollisionStay(const Collision& collision) {
  if (IsCrashed || collision.contactCount() == 0 || !collision.gameObject) return;
  if (collision.gameObject->layer == kOfficerLayer) return;
  if (OwnTag(collision, "Landing"))
    LandingTest(collision);
  else if (OwnTag(collision, "Pale") || OwnTag(collision, "Body"))
    PaleContact(collision, false);
}

void HelicopterPhysics::OnCollisionExit(const Collision&) {
  if (IsPaleContact) SparksOn(false);
}

// FailedWater can turn the water into a trigger, so the IsCrashed test also keeps that same water
// from being handled twice.
void HelicopterPhysics::OnTriggerEnter(Collider* other) {
  if (IsCrashed || !other) return;
  if (other->gameObject->layer == kWaterLayer) {
    FailedWater(other);
  } else if (other->gameObject->CompareTag("Fire")) {
    FailedCrash(0.0f);
    other->gameObject->SetActive(false);
  }
}

void HelicopterPhysics::LoseRun(float force, const std::string& reason) {
  // The reason first: killing the officer already ends the run.
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) maps->LostExplication = reason;
  if (Character* officer = Config::MyCharacter.get()) officer->InputKill(force);
  if (ManageMission* flow = Config::myMissionManager.get()) flow->LostMission();
}

// The flag is set before any effect, so later contacts return early. `force` goes to both the
// explosion and the officer.
void HelicopterPhysics::FailedCrash(float force) {
  if (IsCrashed) return;
  IsCrashed = true;
  SetProp(false);
  if (Rigidbody* body = HelicopterRigid.get()) {
    body->angularDrag = 1.0f;
    // Pitch and roll must be released first, because the torque below acts on just those two axes.
    FreezeTilt(false);
    const float m = body->mass;
    body->AddRelativeTorque(glm::vec3(300.0f * m * RandomSign(), 0.0f, 300.0f * m * RandomSign()),
                            ForceMode::Impulse);
    // Scaling by mass gives every body the same hop: at mass 1000 the impulse is 5000, which adds
    // 5 units per second upward.
    body->AddForce(glm::vec3(0.0f, 5.0f * m, 0.0f), ForceMode::Impulse);
  }
  StopAll();
  // Waits for LightsManager and ExplodeAll: reached by class name until written.
  if (thisLights) MissionLinks::CallComponent(thisLights.get(), "LightsManager", "DisableAll");
  if (ExplodeAircraft) MissionLinks::CallComponent(ExplodeAircraft.get(), "ExplodeAll", "Explode", force);
  // Returning here keeps LoseRun from killing an officer who has already left; only the wreck's
  // delayed switch-off remains.
  if (IsJumpingOut) {
    Invoke("DisableAllDelayed", 2.5f);
    return;
  }
  LoseRun(force, "Your helicopter has crashed");
}

void HelicopterPhysics::FailedWater(Collider* water) {
  if (IsCrashed) return;
  IsCrashed = true;
  // A solid surface has to become a trigger, or the wreck would rest on it instead of sinking.
  if (water) {
    // Waits for WaterRiverTrigger: found by class name until it is written.
    if (Component* river = water->gameObject->GetComponent("WaterRiverTrigger"))
      MissionLinks::CallOn(river, "SetTrigger");
    else
      water->isTrigger = true;
  }
  SetProp(false);
  if (Rigidbody* body = HelicopterRigid.get()) {
    FreezeTilt(false);
    const float m = body->mass;
    body->AddRelativeTorque(glm::vec3(100.0f * m * RandomSign(), 0.0f, 100.0f * m * RandomSign()),
                            ForceMode::Impulse);
    // Strong drag slows the sinking, and there is no upward kick as in FailedCrash.
    body->drag = 4.0f;
    body->angularDrag = 2.0f;
  }
  StopAll();
  if (WatterSplash) WatterSplash->SetActive(true);
  if (thisLights) MissionLinks::CallComponent(thisLights.get(), "LightsManager", "DisableAll");
  if (ExplodeAircraft) MissionLinks::CallComponent(ExplodeAircraft.get(), "ExplodeAll", "Explode", 0.0f);
  if (IsJumpingOut) {
    Invoke("DisableAllDelayed", 2.5f);
    return;
  }
  LoseRun(0.0f, "Your helicopter has crashed in water");
}

// With JumpDontCrash set, only the exit point and the sound change, and FixedUpdate goes on flying
// normally. Otherwise the body is set tumbling and Glide takes over.
void HelicopterPhysics::JumpOut() {
  IsJumpingOut = true;
  InteractiveObject* seat = goCharacterInterractiveCar ? goCharacterInterractiveCar->GetComponent<InteractiveObject>() : nullptr;
  if (Transform* out = seat ? seat->FinalOutPos.get() : nullptr) {
    out->SetPosition(transform->position() + glm::vec3(0.0f, 2.0f, 0.0f));
    glm::vec3 heading = JumpDirection ? JumpDirection->position() - out->position() : transform->forward();
    heading.y = 0.0f;
    // A target straight above or below leaves no horizontal heading, and normalizing a zero vector
    // would give invalid numbers.
    if (glm::length(heading) > 1e-4f) out->LookAt(out->position() + glm::normalize(heading));
    // Replaces the exit point above the cabin with one 6 units below and 2.5 to the right; the
    // rotation just set is kept.
    if (JumpDontCrash) out->SetPosition(transform->position() + glm::vec3(0.0f, -6.0f, 0.0f) + 2.5f * transform->right());
  }
  if (JumpDontCrash) {
    if (AudioSource* loop = SoundPale.get()) {
      loop->spatialBlend = 1.0f;
      loop->rolloffMode = AudioRolloffMode::Linear;
      loop->minDistance = 10.0f;
      loop->maxDistance = 100.0f;
    }
    return;
  }
  if (Rigidbody* body = HelicopterRigid.get()) {
    FreezeTilt(false);
    body->AddRelativeTorque(glm::vec3(4000.0f * RandomSign(), 4000.0f * RandomSign(), 4000.0f * RandomSign()),
                            ForceMode::Impulse);
    body->angularDrag = 0.25f;
    body->drag = 1.7f;
  }
  // A hover or backward flight still glides at 20, while a forward speed of 35 is kept.
  JumpOutSpeed = std::max(SpeedForward, 20.0f);
  // After an engine failure the body may have tumbled, so the heading stored at that moment is
  // kept.
  if (!IsEngineFailure) {
    const glm::vec3 f = transform->forward();
    ForwardJumpOut = glm::vec3(f.x, 0.0f, f.z);
  }
}

// EngineStatus is left alone; the flag alone sends FixedUpdate to Glide.
void HelicopterPhysics::EngineFailure() {
  IsEngineFailure = true;
  if (Rigidbody* body = HelicopterRigid.get()) {
    FreezeTilt(false);
    body->AddRelativeTorque(glm::vec3(500.0f * RandomSign(), 0.0f, 500.0f * RandomSign()), ForceMode::Impulse);
    body->angularDrag = 0.25f;
    body->drag = 4.0f;
  }
  JumpOutSpeed = std::max(SpeedForward, 20.0f);
  const glm::vec3 f = transform->forward();
  // The flattened nose is not renormalized: pitched 60 degrees, its length is 0.5, so a
  // JumpOutSpeed of 20 moves the body at 10.
  ForwardJumpOut = glm::vec3(f.x, 0.0f, f.z);
}

}  // namespace kv
