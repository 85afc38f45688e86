/*
 * Keeps a vehicle's surface effects in place: a shadow with dust over ground, spray over water and
 * a mark at a crash. Awake detaches these objects; each physics step then casts a ray down and
 * stores the surface and hit on the vehicle. Probe has to run first, since the placing methods use
 * its distance and normal. onSurface remembers the last surface, so emitters are switched only
 * when it changes, and a crash takes over the effects at the end of the step.
 */
#include "game/vehicles/Ombre.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"
#include "game/core/Utils.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

namespace {

// Moves a decoration out of the vehicle so it no longer follows it.
void Loosen(ke::Transform* t, ke::Transform* newParent, bool resetRotation) {
  if (!t) return;
  t->SetParent(newParent, true);
  // Parks the object at the world origin until a placing method moves it.
  t->SetPosition(glm::vec3(0.0f));
  if (resetRotation) t->SetRotation(glm::quat(1, 0, 0, 0));
}

// Emission switch as the game's particle helpers do it: on clears and plays,
// off stops emitting.
void EnableEmission(ke::ParticleSystem* ps, bool on) {
  if (!ps) return;
  ps->emission.enabled = on;
  if (on) {
    // Switching on restarts the effect, so calling this on every step would keep wiping its
    // particles.
    ps->Clear();
    ps->Play();
  } else {
    ps->Stop();
  }
}

void SetEmissionRate(ke::ParticleSystem* ps, float rate) {
  if (ps) ps->emission.rateOverTime.constantMax = rate;
}

}  // namespace

void Ombre::Reflect() {
  ke::Registry::Class<Ombre, ke::Component>("Ombre")
      .Field("OmbreOrigin", &Ombre::OmbreOrigin)
      .Field("OmbrePosition", &Ombre::OmbrePosition)
      .Field("WaterPosition", &Ombre::WaterPosition)
      .Field("CrashPosition", &Ombre::CrashPosition)
      .Field("layerGroundMask", &Ombre::layerGroundMask);
}

void Ombre::Awake() {
  CrashedOnce = false;
  newPosition = glm::vec3(0.0f);
  ke::Transform* parent = transform->parent();
  Loosen(OmbrePosition.get(), parent, true);
  Loosen(CrashPosition.get(), parent, true);
  Loosen(WaterPosition.get(), parent, false);
  // Stays hidden until Crash shows it.
  if (CrashPosition) CrashPosition->gameObject->SetActive(false);
  particleWaterSplash = WaterPosition ? WaterPosition->gameObject->GetComponent<ke::ParticleSystem>() : nullptr;
  particleDust = OmbrePosition ? OmbrePosition->gameObject->GetComponentInChildren<ke::ParticleSystem>(true) : nullptr;
  SprayEmission(false);
  DustEmission(false);
  MyVehicle = GetComponent<VehiclePhysics>();
}

void Ombre::FixedUpdate() {
  VehiclePhysics* v = MyVehicle.get();
  // Without a VehiclePhysics beside it, the component does nothing.
  if (!v) return;
  Probe(*v);
  if (v->GroundType != onSurface) {
    onSurface = v->GroundType;
    SwitchSurface();
  }
  if (onSurface == Config::GroundEnum::Water && v->GetEngineOn()) {
    PlaceSpray(*v, 25.0f * v->Speed01);
    // The rate runs from 50 at rest to 75 at full speed.
    SetEmissionRate(particleWaterSplash.get(), 50.0f + 25.0f * std::clamp(v->Speed01, 0.0f, 1.0f));
  }
  if (onSurface == Config::GroundEnum::Ground) PlaceShadow(*v);
  if (v->IsCrashed) Crash(*v);
}

void Ombre::Probe(VehiclePhysics& v) {
  // Starting above the pivot lets the ray find a surface level with it or slightly over it.
  const glm::vec3 origin = v.transform->position() + glm::vec3(0, kProbeLift, 0);
  ke::RaycastHit hit;
  // Triggers count as hits, so water that FailedWater has turned into a trigger is still found.
  if (!ke::Physics::Raycast(origin, glm::vec3(0, -1, 0), hit, kProbeLength, layerGroundMask,
                            ke::QueryTriggerInteraction::Collide)) {
    // Nothing below: the last valid hit stays, so its distance still means something.
    v.GroundType = Config::GroundEnum::None;
    return;
  }
  const int layer = hit.collider && hit.collider->gameObject ? hit.collider->gameObject->layer : -1;
  v.GroundType = layer == kWaterLayer ? Config::GroundEnum::Water : Config::GroundEnum::Ground;
  // Takes the lift off again, so the distance is measured from the pivot: with a lift of 2, a hit
  // at 5 is stored as 3.
  hit.distance -= kProbeLift;
  v.GroundHit = hit;
}

void Ombre::SwitchSurface() {
  switch (onSurface) {
    case Config::GroundEnum::Ground:
      SprayEmission(false);
      DustEmission(true);
      break;
    case Config::GroundEnum::Water:
      // No shadow is placed outside Ground, so it is sent away rather than left at its last spot.
      if (OmbrePosition) OmbrePosition->SetPosition(glm::vec3(0.0f));
      SprayEmission(true);
      DustEmission(false);
      break;
    case Config::GroundEnum::None:
      if (OmbrePosition) OmbrePosition->SetPosition(glm::vec3(0.0f));
      SprayEmission(false);
      DustEmission(false);
      break;
  }
}

void Ombre::PlaceSpray(VehiclePhysics& v, float ahead) {
  if (!WaterPosition || !OmbreOrigin) return;
  glm::vec3 flat = v.transform->forward();
  flat.y = 0.0f;  // not re-normalised: a climbing vehicle throws its spray less far
  const glm::vec3 o = OmbreOrigin->position();
  newPosition = o + flat * ahead;
  // Puts the spray 0.51 above the surface: an origin at 10 with a distance of 4 gives 6.51. This
  // holds when OmbreOrigin sits level with the vehicle's pivot.
  newPosition.y = o.y - (v.GroundHit.distance - 0.51f);
  WaterPosition->SetPosition(newPosition);
}

void Ombre::PlaceShadow(VehiclePhysics& v) {
  if (!OmbrePosition || !OmbreOrigin) return;
  const glm::vec3 o = OmbreOrigin->position();
  // The shadow floats 0.04 above the ground, so the two surfaces do not coincide.
  newPosition = glm::vec3(o.x, o.y - (v.GroundHit.distance - 0.04f), o.z);
  OmbrePosition->SetPosition(newPosition);
  // The tilt eases toward the slope, and the yaw is applied after it so the shadow turns with the
  // vehicle on the tilted surface.
  OmbrePosition->SetUp(Utils::SmoothVector(OmbrePosition->up(), v.GroundHit.normal, 6.0f));
  OmbrePosition->Rotate(glm::vec3(0.0f, OmbreOrigin->eulerAngles().y, 0.0f));
  if (particleDust) {
    // Dust is full up to a height of 5, half at 12.5 and gone from 20; a stopped engine raises
    // none.
    const float rate =
        v.GetEngineOn() ? 25.0f - 25.0f * std::clamp((v.GroundHit.distance - 5.0f) / 15.0f, 0.0f, 1.0f) : 0.0f;
    SetEmissionRate(particleDust.get(), rate);
  }
}

// Called on every step after the crash: the block under CrashedOnce runs once, the fading below it
// each time.
void Ombre::Crash(VehiclePhysics& v) {
  if (!CrashedOnce) {
    CrashedOnce = true;
    if (OmbrePosition) OmbrePosition->gameObject->SetActive(false);
    SprayEmission(false);
    const glm::vec3 o = OmbreOrigin ? OmbreOrigin->position() : v.transform->position();
    // A crash with no surface found is treated like water, using the last valid distance.
    if (onSurface != Config::GroundEnum::Ground) {
      SprayEmission(true);
      if (WaterPosition) WaterPosition->SetPosition(glm::vec3(o.x, o.y - (v.GroundHit.distance - 0.51f), o.z));
    } else if (CrashPosition) {
      CrashPosition->gameObject->SetActive(true);
      CrashPosition->SetPosition(glm::vec3(o.x, o.y - (v.GroundHit.distance - 0.1f), o.z));
      CrashPosition->SetUp(v.GroundHit.normal);
      const float yaw = OmbreOrigin ? OmbreOrigin->eulerAngles().y : v.transform->eulerAngles().y;
      CrashPosition->Rotate(glm::vec3(0.0f, yaw, 0.0f));
    }
  }
  // countCrash gains 0.4 per second, so the spray drops from 75 to nothing in about 2.5 seconds.
  SetEmissionRate(particleWaterSplash.get(), 75.0f * std::clamp(1.0f - countCrash, 0.0f, 1.0f));
  countCrash += 0.4f * ke::Time::deltaTime;
}

void Ombre::SprayEmission(bool on) { EnableEmission(particleWaterSplash.get(), on); }

void Ombre::DustEmission(bool on) { EnableEmission(particleDust.get(), on); }

}  // namespace kv
