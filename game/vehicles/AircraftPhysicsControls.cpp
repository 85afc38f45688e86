// Airplane controls (gear, action button, jump-out, propeller models) and the
// per-frame animation of the moving parts and sounds. Per-frame easing is a
// step per 1/60 s scaled by frame time x 60.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/MissionLinks.h"
#include "game/core/Utils.h"
#include "game/vehicles/AircraftPhysics.h"
#include "game/vehicles/Engine.h"

namespace kv {

using namespace ke;

namespace {

int RandomSign() { return Random::Range(0, 2) == 0 ? -1 : 1; }

// Turns `t` about one local axis (0 x, 1 y, 2 z) toward `target` degrees by a
// tenth of the remaining angle per 1/60 s; returns the step taken.
float EaseAxis(Transform* t, int axis, float target, float frame) {
  if (!t) return 0.0f;
  glm::vec3 e = t->localEulerAngles();
  // With 30 degrees left, a 1/60 s frame turns 3 degrees and a 1/30 s frame turns 6, close to the
  // 5.7 that two short frames would give.
  const float step = Utils::DividedFollowAngleStep(e[axis], target, 10.0f) * frame;
  if (step == 0.0f) return 0.0f;
  e[axis] += step;
  t->SetLocalEulerAngles(e);
  return step;
}

// Adds a step already worked out for another part, so linked parts move alike while each keeps its
// own rest angle.
void TurnAxis(Transform* t, int axis, float step) {
  if (!t || step == 0.0f) return;
  glm::vec3 e = t->localEulerAngles();
  e[axis] += step;
  t->SetLocalEulerAngles(e);
}

void SpinZ(Transform* t, float degrees) {
  if (t) t->Rotate(glm::vec3(0.0f, 0.0f, degrees));
}

}  // namespace

void AircraftPhysics::GearOnOff(bool status) {
  // Refuses when the gear has no animation, is already in the requested state, or belongs to a
  // water lander; only the last case makes a sound.
  if (!hasAnimGear || status == GearON || hasWaterLanding) {
    // A water lander answers with the map's shared refusal sound.
    AirplaneMaps* maps = Config::MyAirplaneMaps.get();
    if (hasWaterLanding && maps && maps->audioKO) maps->audioKO->Play();
    return;
  }
  GearON = status;
  if (AudioSource* gear = myAudioGear.get()) {
    const bool wasPlaying = gear->isPlaying();
    // Reversing the gear midway starts the sound at the mirrored point, less half a second: 1 s
    // into a 4 s clip resumes at 2.5 s. Near the end the result would be negative, hence the floor
    // of 0. It is read before Play, which restarts the clip.
    const float from = wasPlaying && gear->clip ? std::max(0.0f, gear->clip->length() - (gear->time() + 0.5f)) : 0.0f;
    gear->Play();
    gear->SetTime(from);
  }
  Animator* anim = AnimGear.get();
  if (status) {
    // Lowering the gear in time calls off the collapse queued below when it was raised on the
    // ground.
    CancelInvoke("CrashGearOffOnGround");
    if (FrontWheel) FrontWheel->SetEnabled(true);
    if (anim) {
      const float t = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
      anim->SetFloat("SpeedGear", 1.0f);
      // One animation serves both directions, with SpeedGear giving the sign. Its normalized time
      // can run past either end, so it is clamped here at 0 and below at 1; from 3.2, reverse play
      // would otherwise spend 2.2 clip lengths before the gear moved properly.
      anim->Play("GearOn", 0, std::max(0.0f, t));
    }
    return;
  }
  if (FrontWheel) FrontWheel->SetEnabled(false);
  if (anim) {
    const float t = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    anim->SetFloat("SpeedGear", -1.0f);
    anim->Play("GearOn", 0, std::min(1.0f, t));
  }
  if (Status == StatusEnum::Ground) Invoke("CrashGearOffOnGround", 1.5f);
}

void AircraftPhysics::InputAction(bool on) {
  if (onActionBT.count() > 0) onActionBT.Raise(on);
}

// Sets the flag that InputChangeControl(false) checks, so it must run before control is given up;
// otherwise the airplane would be parked in mid-air.
void AircraftPhysics::JumpOut() {
  IsJumpingOut = true;
  if (goCharacterInterractiveCar) {
    // The enterable object's exit point; found by name until the enterable class lands.
    if (Transform* out = goCharacterInterractiveCar->transform->Find("FinalOutPos")) {
      // The exit point rises with the camera distance: 2 units up at 11 or less, 4 at 22.5, and 6
      // from 34 on.
      const float lift = 2.0f + 4.0f * std::clamp((CAMERA_DistanceDefault - 11.0f) / 23.0f, 0.0f, 1.0f);
      out->SetPosition(transform->position() + glm::vec3(0.0f, lift, 0.0f));
      glm::vec3 heading = transform->forward();
      heading.y = 0.0f;
      // With the nose straight up or down the flattened heading has almost no length and cannot be
      // normalized, so the exit point keeps its rotation.
      if (glm::length(heading) > 1e-4f) out->LookAt(out->position() + glm::normalize(heading));
    }
  }
  if (Rigidbody* body = thisRigidbody.get()) {
    body->AddTorque(glm::vec3(500.0f * RandomSign(), 200.0f * RandomSign(), 2000.0f * RandomSign()),
                    ForceMode::Impulse);
    body->angularDrag = 0.25f;
  }
  // The empty airplane glides on at 50 or more: a Speed of 30 becomes 50, while 80 stays 80.
  JumpOutSpeed = std::max(Speed, 50.0f);
}

void AircraftPhysics::SetFastProp(bool yes) {
  // Without a fast model the slow ones must stay visible, so the flag is left false as well.
  if (!ModeleHeliceFast) return;
  if (yes == fastProp) return;
  fastProp = yes;
  for (Transform* slow : {ModeleHelice.get(), ModeleHelice2.get(), ModeleHelice3.get(), ModeleHelice4.get()})
    if (slow) slow->gameObject->SetActive(!yes);
  for (Transform* fast : {ModeleHeliceFast.get(), ModeleHeliceFast2.get()})
    if (fast) fast->gameObject->SetActive(yes);
}

void AircraftPhysics::Restart() {
  if (ExplodeAircraft) MissionLinks::CallComponent(ExplodeAircraft.get(), "ExplodeAll", "Restart");
}

// The trail is updated first, before the early returns. A crash then takes precedence over a
// jump-out, and either one skips the countdowns and the part animation.
void AircraftPhysics::Update() {
  const float dt = Time::deltaTime;
  const float frame = dt * 60.0f;
  if (bTrailerAile && TrailerAutonome && TrailerEffect)
    TrailerAutonome->SetPositionAndRotation(TrailerEffect->position(), TrailerEffect->rotation());

  if (IsCrashed) {
    for (Transform* slow : {ModeleHelice.get(), ModeleHelice2.get(), ModeleHelice3.get(), ModeleHelice4.get()})
      if (slow) slow->gameObject->SetActive(true);
    for (Transform* fast : {ModeleHeliceFast.get(), ModeleHeliceFast2.get()})
      if (fast) fast->gameObject->SetActive(false);
    return;
  }

  if (IsJumpingOut) {
    // Loses about 15% of the speed per second; at 50, a 0.02 s frame takes off 0.15.
    JumpOutSpeed -= JumpOutSpeed * std::clamp(0.15f * dt, 0.0f, 1.0f);
    if (Rigidbody* body = thisRigidbody.get(); body && !body->isKinematic) {
      glm::vec3 heading = transform->forward();
      heading.y = 0.0f;
      if (glm::length(heading) > 1e-4f) heading = glm::normalize(heading);
      const glm::vec3 v = body->velocity();
      // Only the horizontal part is replaced; the vertical speed is kept so the fall can build up.
      body->SetVelocity(heading * JumpOutSpeed + glm::vec3(0.0f, v.y, 0.0f));
      // The extra downward acceleration grows from about 7 to 32, reaching that limit after
      // roughly 8.3 s.
      CountMaxFreefall = std::min(CountMaxFreefall + 3.0f * dt, 25.0f);
      body->AddForce(glm::vec3(0.0f, -(CountMaxFreefall + 7.0f), 0.0f), ForceMode::Acceleration);
    }
    return;
  }

  // Restricted to the hub's aircraft, so other airplanes in flight do not change the player's
  // panel.
  if (Status == StatusEnum::Fly && IsControlledAircraft()) ShowPanel(GroundHit.distance > 10.0f ? 3 : 0);

  if (Breaks && Status == StatusEnum::Ground) {
    // One press gives at most one sound, judged on its first ground frame: braking at Speed01 0.3
    // stays silent until released and pressed again, and a brake held through touchdown sounds
    // then.
    if (!audioOnceBrake) {
      audioOnceBrake = true;
      if (Speed01 > 0.4f && myAudioBrake) myAudioBrake->Play();
    }
  } else if (!Breaks) {
    audioOnceBrake = false;
  }

  if (currentGroundWait > 0.0f) currentGroundWait -= dt;
  if (currentFlyWait > 0.0f) currentFlyWait -= dt;

  AnimateSurfaces(frame);
  if (!DisableThrust) AnimatePropellers(frame);
  if (FixHorizontalAngle) AnimateMainModel();
}

void AircraftPhysics::AnimateSurfaces(float frame) {
  const float pitchTarget = Pitch * MODELE_MAXANGLE * float(inversePitch);
  EaseAxis(ModelePitchL.get(), 0, pitchTarget, frame);
  EaseAxis(ModelePitchR.get(), 0, pitchTarget, frame);
  const float rollTarget = Roll * MODELE_MAXANGLE * float(inversePitch);
  EaseAxis(ModeleRollL.get(), 0, rollTarget, frame);
  EaseAxis(ModeleRollR.get(), 0, -rollTarget, frame);
  if (ModeleRollL2) {
    EaseAxis(ModeleRollL2.get(), 0, rollTarget, frame);
    EaseAxis(ModeleRollR2.get(), 0, -rollTarget, frame);
  }
  // The rudder turns against Roll and the nose wheel with it. The other two rudders copy this
  // step, so without the first one they stay still.
  const float rudderStep = EaseAxis(ModeleRudder.get(), 1, -Roll * MODELE_MAXANGLE, frame);
  TurnAxis(ModeleRudder2.get(), 1, rudderStep);
  TurnAxis(ModeleRudder3.get(), 1, rudderStep);
  EaseAxis(ModeleWheelF.get(), 1, Roll * MODELE_MAXANGLE, frame);
}

void AircraftPhysics::AnimatePropellers(float frame) {
  const float s = currentThrustCmd >= 0.0f ? 1.0f : -1.0f;
  if (fastProp) {
    // The 0.1 offset keeps the fast blades turning at zero thrust, 3 degrees per 1/60 s against 33
    // at full thrust.
    const float step = (currentThrustCmd + 0.1f * s) * -30.0f * frame;
    SpinZ(ModeleHeliceFast.get(), step);
    SpinZ(ModeleHeliceFast2.get(), step);
  } else {
    const float starting = MyEngine ? MyEngine->currentStarting : 0.0f;
    // The larger of starter and thrust wins: with currentStarting at 1, thrust 0.2 gives 11
    // against 30, so the blades turn 30 degrees per 1/60 s.
    const float step = s * std::max(30.0f * starting, 55.0f * std::fabs(currentThrustCmd)) * frame;
    for (Transform* slow : {ModeleHelice.get(), ModeleHelice2.get(), ModeleHelice3.get(), ModeleHelice4.get()})
      SpinZ(slow, step);
  }
  if (GetEngineOn() && AudioLoopProp) {
    const float c = std::min(std::fabs(currentThrustCmd), 1.0f);
    AudioLoopProp->volume = 0.6f + 0.4f * c;
    AudioLoopProp->pitch = 0.8f + 0.4f * c;
  }
}

void AircraftPhysics::AnimateMainModel() {
  Transform* model = MainModel.get();
  if (!model) return;
  glm::vec3 e = model->localEulerAngles();
  if (Status == StatusEnum::Fly)
    e.x += Utils::ShortestAngle(e.x, 0.0f) * std::clamp(0.4f * Time::deltaTime, 0.0f, 1.0f);
  else
    e.x += Utils::ShortestAngle(e.x, HorizontalAngle) * std::clamp(10.0f * Time::deltaTime, 0.0f, 1.0f);
  e.y = mainTransformYrot;
  e.z = 0.0f;
  model->SetLocalEulerAngles(e);
}

}  // namespace kv
