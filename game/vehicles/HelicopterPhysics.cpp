// Helicopter data, creation, engine spool commands, take-over and give-up and
// the ground state. See HelicopterPhysics.h for the kinematic hand-over rule.
#include "game/vehicles/HelicopterPhysics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Terrain.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/MissionLinks.h"
#include "game/core/MissionOne.h"
#include "game/core/ParticleSystemExtension.h"
#include "game/core/Utils.h"
#include "game/player/ControlManager.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/HeliRotorController.h"
#include "game/vehicles/Ombre.h"
#include "game/vehicles/SpawnOne.h"

namespace kv {

using namespace ke;
using ES = HelicopterPhysics::EngineStatusEnum;

void HelicopterPhysics::Reflect() {
  using H = HelicopterPhysics;
  Registry::Class<H, VehiclePhysics>("HelicopterPhysics")
      .Field("ALTITUDE_ACC", &H::ALTITUDE_ACC)
      .Field("FORWARD_ACC", &H::FORWARD_ACC)
      .Field("TURN_ACC", &H::TURN_ACC)
      .Field("STRAFE_ACC", &H::STRAFE_ACC)
      .Field("FORWARD_TILT_ACC", &H::FORWARD_TILT_ACC)
      .Field("TURN_TILT_ACC", &H::TURN_TILT_ACC)
      .Field("TURN_TILT_ACCSPEED", &H::TURN_TILT_ACCSPEED)
      .Field("STRAFE_TILT_ACC", &H::STRAFE_TILT_ACC)
      .Field("SimuleDragY", &H::SimuleDragY)
      .Field("ForceMaxFreefall", &H::ForceMaxFreefall)
      .Field("FORWARD_MAXSPEED", &H::FORWARD_MAXSPEED)
      .Field("ALTITUDE_MAXSPEED", &H::ALTITUDE_MAXSPEED)
      .Field("TURN_MAXSPEED", &H::TURN_MAXSPEED)
      .Field("STRAFE_MAXSPEED", &H::STRAFE_MAXSPEED)
      .Field("BACKWARD_MAXSPEED", &H::BACKWARD_MAXSPEED)
      .Field("CRASH_LAND_MAXSPEED", &H::CRASH_LAND_MAXSPEED)
      .Field("CRASH_MAXSPEED", &H::CRASH_MAXSPEED)
      .Field("FORWARD_INERTIE_ACC", &H::FORWARD_INERTIE_ACC)
      .Field("TURN_INERTIE_ACC", &H::TURN_INERTIE_ACC)
      .Field("TURN_INERTIE_ACCMAX", &H::TURN_INERTIE_ACCMAX)
      .Field("STRAFE_INERTIE_ACC", &H::STRAFE_INERTIE_ACC)
      .Field("ALTITUDE_INERTIE_ACC", &H::ALTITUDE_INERTIE_ACC)
      .Field("FORWARD_INERTIE_ATT", &H::FORWARD_INERTIE_ATT)
      .Field("TURN_INERTIE_ATT", &H::TURN_INERTIE_ATT)
      .Field("STRAFE_INERTIE_ATT", &H::STRAFE_INERTIE_ATT)
      .Field("ALTITUDE_INERTIE_ATT", &H::ALTITUDE_INERTIE_ATT)
      .Field("CanCrash", &H::CanCrash)
      .Field("rotatePaleStart", &H::rotatePaleStart)
      .Field("rotatePaleIdle", &H::rotatePaleIdle)
      .Field("rotatePaleForce", &H::rotatePaleForce)
      .Field("rotatePale2Percent", &H::rotatePale2Percent)
      .Field("forceUp_turbulance", &H::forceUp_turbulance)
      .Field("forceTurn_turbulance", &H::forceTurn_turbulance)
      .Field("StatusEngineIdlePercent", &H::StatusEngineIdlePercent)
      .Field("SoundPale", &H::SoundPale)
      .Field("SoundStartEngine", &H::SoundStartEngine)
      .Field("SoundStopEngine", &H::SoundStopEngine)
      .Field("SoundGroundHit", &H::SoundGroundHit)
      .Field("MainRotorController", &H::MainRotorController)
      .Field("MainRotorController2", &H::MainRotorController2)
      .Field("SubRotorController", &H::SubRotorController)
      .Field("MainRotorOmbre", &H::MainRotorOmbre)
      .Field("CenterMass", &H::CenterMass)
      .Field("SparksEffects", &H::SparksEffects)
      .Field("Pale1ColForSparks", &H::Pale1ColForSparks)
      .Field("PropSlow", &H::PropSlow)
      .Field("PropFast", &H::PropFast)
      .Field("PropSlow2", &H::PropSlow2)
      .Field("PropFast2", &H::PropFast2)
      .Field("WatterSplash", &H::WatterSplash)
      .Field("thisLights", &H::thisLights)
      .Field("ExplodeAircraft", &H::ExplodeAircraft)
      .Field("maxParticleSmoke", &H::maxParticleSmoke)
      .Field("maxTimeToStart", &H::maxTimeToStart)
      .Field("ParticleSmoke", &H::ParticleSmoke)
      .Method("InputChangeControl", &H::InputChangeControl)
      .Method("DisableAllDelayed", &H::DisableAllDelayed)
      .Method("ActiveGetInCarCollider", &H::ActiveGetInCarCollider)
      .Method("StartEngine", &H::StartEngine)
      .Method("InputResetSoft", &H::InputResetSoft)
      .Method("InputResetSoftTurn", &H::InputResetSoftTurn)
      .Method("InputAction", &H::InputAction)
      .Method("JumpOut", &H::JumpOut)
      .Method("EngineFailure", &H::EngineFailure)
      .Method("OnClickCrash", &H::OnClickCrash)
      .Method("Restart", &H::Restart);
}

void HelicopterPhysics::Awake() {
  IsCrashed = false;
  HelicopterRigid = GetComponent<Rigidbody>();
  HelicopterTransform = transform;
  Rigidbody* body = HelicopterRigid.get();
  // The marker's world position is converted to the body's local space before it is handed over.
  if (body && CenterMass) body->SetCenterOfMass(transform->InverseTransformPoint(CenterMass->position()));
  // Saved because statusGround replaces the damping with 2.0 on landing and restores this value at
  // lift-off.
  if (body) initAngularDrag = body->angularDrag;
  // Stored as a positive strength, which IdlePower scales by StatusEngineIdlePercent.
  baseGravity = -Physics::gravity.y;
  if (Transform* ladder = transform->Find("PlayerLadder")) LadderPos = ladder;
  colCharacterInterractiveCar.clear();
  if (goCharacterInterractiveCar)
    for (Collider* c : goCharacterInterractiveCar->GetComponentsInChildren<Collider>(true))
      colCharacterInterractiveCar.emplace_back(c);
  thisOmbre = GetComponent<Ombre>();
  terrain = Terrain::activeTerrain();
  if (WatterSplash) WatterSplash->SetActive(false);

  SpeedEngine = 0.0f;
  goalHeight = transform->position().y;
  hStrafe = hAltitude = hMove = hTurn = 0.0f;
  hTilt = glm::vec2(0.0f);
  if (body) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  SetMaxSpeedInit();
  SetRotorsEnabled(false);
  SetProp(false);
  // Created parked: nothing to wind down, so park now rather than in 2.5 s.
  InputChangeControl(false);
  // The call above has just scheduled this same shutdown; dropping it before running it directly
  // keeps it from firing a second time later.
  CancelInvoke("DisableAllDelayed");
  DisableAllDelayed();
}

// Lift-off sets this to 1 s, so a helicopter that bounces back to the ground within that second
// makes no hit sound.
void HelicopterPhysics::Update() { countSoundGround = std::max(0.0f, countSoundGround - Time::deltaTime); }

void HelicopterPhysics::SetMaxSpeed(float v) {
  // A cap of 0 (a mission's stop) must leave the velocity rescale finite.
  v = std::max(v, 0.0f);
  FORWARD_MAXSPEED_CURRENT = v;
  // The square is kept in step with the cap, so change both only through this method. The
  // acceleration is derived too: a cap of 70 gives 150.5, which replaces the field's own value as
  // soon as Awake runs.
  FORWARD_MAXSPEED_SQUARE = v * v;
  FORWARD_ACC = 2.15f * v;
}

void HelicopterPhysics::InputResetSoft() {
  InputResetSoftTurn();
  forceAltitude = 0.0f;
}

// Clears the tempest offsets as well, since InputForward and InputTurn add them to every later
// input. The lift input is left as it is.
void HelicopterPhysics::InputResetSoftTurn() {
  forceForward = forceStrafe = forceRight = 0.0f;
  tempestRight = tempestForward = 0.0f;
}

void HelicopterPhysics::InputAction(bool on) {
  if (onActionBT.count() > 0) onActionBT.Raise(on);
}

void HelicopterPhysics::SetRotorsEnabled(bool on) {
  // A disabled rotor keeps its speed and angle but no longer turns, so parked blades stay where
  // they stopped.
  for (const Ref<HeliRotorController>* r : {&MainRotorController, &MainRotorController2, &SubRotorController,
                                            &MainRotorOmbre})
    if (HeliRotorController* rotor = r->get()) rotor->SetEnabled(on);
}

// The slow blades stay shown in both states; only the fast ones are switched.
void HelicopterPhysics::SetProp(bool fast) {
  if (PropSlow) PropSlow->SetActive(true);
  if (PropSlow2) PropSlow2->SetActive(true);
  if (PropFast) PropFast->SetActive(fast);
  if (PropFast2) PropFast2->SetActive(fast);
}

// An inactive object gets no new fade and its emission is left unchanged; SmokeOff is the one that
// forces it to zero.
void HelicopterPhysics::SmokeFade(bool in) {
  for (EngineParticleSystem& s : ParticleSmoke) {
    StopCoroutine(s.fade);
    ParticleSystem* ps = s.particleSmoke.get();
    if (!ps || !gameObject->activeInHierarchy()) continue;
    s.fade = StartCoroutine(in ? Utils::ParticleFadeIn(ps, maxTimeToStart, maxParticleSmoke)
                               : Utils::ParticleFadeOut(ps, maxTimeToStart, maxParticleSmoke));
  }
}

void HelicopterPhysics::SmokeOff() {
  for (EngineParticleSystem& s : ParticleSmoke) {
    StopCoroutine(s.fade);
    if (ParticleSystem* ps = s.particleSmoke.get()) {
      ParticleSystemExtension::SetEmissionRate(ps, 0.0f);
      ParticleSystemExtension::EnableEmission(ps, false);
    }
  }
}

// Waits for SparksEffect: reached by class name until it is written.
void HelicopterPhysics::SparksOn(bool on) {
  // The flag is set even when there is no sparks object. Set paleContactPos before switching on,
  // because the effect is moved there first.
  IsPaleContact = on;
  if (!SparksEffects) return;
  if (on) {
    SparksEffects->transform->SetPosition(paleContactPos);
    MissionLinks::CallComponent(SparksEffects.get(), "SparksEffect", "ActiveSparks", true);
  } else {
    MissionLinks::CallComponent(SparksEffects.get(), "SparksEffect", "ActiveSparks", false);
  }
}

void HelicopterPhysics::StartEngine(bool on) {
  // While IsEngineFailure is set, a start request does not enter this branch and goes on to the
  // stop steps below.
  if (on && !IsEngineFailure) {
    ControlManager* hub = Config::MyControl.get();
    if (hub && hub->TutoStartHeli) hub->TutoStartHeli->SetActive(false);
    // Only a stopped or stopping engine can be started, so a repeated press does not replay the
    // sound or restart the smoke. The hint is hidden before this test either way.
    if (EngineStatus != ES::Engine_OFF && EngineStatus != ES::Engine_STOP) return;
    SetRotorsEnabled(true);
    EngineStatus = ES::Engine_START;
    if (SoundStartEngine) SoundStartEngine->Play();
    if (SoundStopEngine && SoundStopEngine->isPlaying()) SoundStopEngine->Stop();
    SmokeFade(true);
    return;
  }
  // Relies on the numeric order of the states: OFF (-3) and STOP (-2) return here, while
  // IDLEGROUND (-1) and above go on to stop.
  if (int(EngineStatus) < int(ES::Engine_IDLEGROUND)) return;
  CountMaxFreefall = 0.0f;
  SetProp(false);
  if (SoundStopEngine) SoundStopEngine->Play();
  if (SoundStartEngine && SoundStartEngine->isPlaying()) SoundStartEngine->Stop();
  EngineStatus = ES::Engine_STOP;
  if (SoundPale) SoundPale->Stop();
  SmokeFade(false);
  SparksOn(false);
}

void HelicopterPhysics::StopAll() {
  InputResetSoft();
  if (SoundPale) SoundPale->Stop();
  // A crashed helicopter skips the normal stop with its sound; the steps below still clear its
  // smoke, sparks and fast blades.
  if (!IsCrashed) StartEngine(false);
  // Set directly: a helicopter stopped in the air must not keep believing it
  // flies, yet no landing effects are due.
  IsOnGround = true;
  // Must follow StartEngine, which may have just begun a smoke fade-out; this ends that fade and
  // cuts the emission.
  SmokeOff();
  SparksOn(false);
  SetProp(false);
}

void HelicopterPhysics::ShowPanel(int panel) {
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->GetInOutCarUI(panel);
}

void HelicopterPhysics::ActiveGetInCarCollider(bool yes) {
  for (const Ref<Collider>& c : colCharacterInterractiveCar)
    if (c) c->SetEnabled(yes);
}

// Take-over wakes what DisableAllDelayed put to sleep, except the rotors, which wait for
// StartEngine. Give-up stops the helicopter now but leaves the body and rotors moving until the
// delayed shutdown.
void HelicopterPhysics::InputChangeControl(bool isActive) {
  if (isActive) {
    // Drops a pending DisableAllDelayed; without this, a helicopter retaken within 2.5 s would
    // turn kinematic and disabled under the player.
    CancelInvoke();
    SetEnabled(true);
    if (thisOmbre) thisOmbre->SetEnabled(true);
    if (HelicopterRigid) HelicopterRigid->isKinematic = false;
    ActiveGetInCarCollider(false);
    MissionReduceTurn = 0.0f;
    JumpDirection = nullptr;
    JumpDontCrash = false;
    // The ground state carries over: one given up on the ground is landed
    // already, and one given up in the air (see below) must go on flying.
    if (IsOnGround) ShowPanel(2);
    // The spawn and the mission are told of the departure once; later take-overs find isDetached
    // set and skip this.
    if (!isDetached) {
      if (CurrentSpawn) CurrentSpawn->DetachVehicle();
      AirplaneMaps* maps = Config::MyAirplaneMaps.get();
      if (maps && CurrentMission) maps->GetInVehicle(CurrentMission.get());
      isDetached = true;
    }
    const int shown = Prefs::GetInt("tutostart_heli", 0);
    ControlManager* hub = Config::MyControl.get();
    GameObject* hint = hub ? hub->TutoStartHeli.get() : nullptr;
    // The stored count runs 0, 1, 2, so the hint shows on the first three take-overs and is hidden
    // from the fourth on.
    if (shown > 2) {
      if (hint) hint->SetActive(false);
    } else {
      if (hint) hint->SetActive(true);
      Prefs::SetInt("tutostart_heli", shown + 1);
      Prefs::Save();
    }
    return;
  }
  // A helicopter not yet detached, as when Awake parks it, does not report to its spawn.
  if (isDetached && CurrentSpawn) CurrentSpawn->GetOutVehicle();
  if (!JumpDontCrash) {
    // StopAll reports the ground; left in the air, the helicopter still falls.
    const bool flying = !IsOnGround;
    StopAll();
    if (flying) IsOnGround = false;
  }
  // During a jump-out neither the entry colliders nor the delayed shutdown is set up, so the
  // abandoned helicopter stays under physics.
  if (!IsJumpingOut) {
    ActiveGetInCarCollider(true);
    Invoke("DisableAllDelayed", 2.5f);
  }
}

// Invoke and CancelInvoke refer to this method by a string, so a rename must change those calls
// and the registered name too.
void HelicopterPhysics::DisableAllDelayed() {
  SetEnabled(false);
  if (thisOmbre) thisOmbre->SetEnabled(false);
  if (HelicopterRigid) HelicopterRigid->isKinematic = true;
  SetRotorsEnabled(false);
}

// In flight the physics may turn the body only about its vertical axis, because pitch and roll are
// written to the transform directly. On the ground the constraints are lifted so it can settle on
// its skids and the slope.
void HelicopterPhysics::FreezeTilt(bool frozen) {
  if (Rigidbody* body = HelicopterRigid.get())
    body->constraints = frozen ? (RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ)
                               : RigidbodyConstraints::None;
}

void HelicopterPhysics::statusGround(bool onGround) {
  // Only a change of state goes on, so repeated contact reports do not replay the sound or reopen
  // the panel.
  if (onGround == IsOnGround) return;
  Rigidbody* body = HelicopterRigid.get();
  if (!onGround) {
    IsOnGround = false;
    SetProp(true);
    countSoundGround = 1.0f;
    ShowPanel(0);
    FreezeTilt(true);
    countTurb1 = countTurb2 = countTurb3 = 0.0f;
    addTurbX = addTurbY = 0.0f;
    const glm::vec3 e = transform->localEulerAngles();
    // The smoothed tilt starts from the attitude at lift-off, so a helicopter leaving a slope does
    // not snap level. Roll goes to x with its sign turned, pitch goes to y.
    hTilt = glm::vec2(-Utils::ShortestAngle(0.0f, e.z), Utils::ShortestAngle(0.0f, e.x));
    if (body) body->angularDrag = initAngularDrag;
    return;
  }
  IsOnGround = true;
  SetProp(false);
  ShowPanel(2);
  FreezeTilt(false);
  if (body) body->angularDrag = 2.0f;
  // Running states (1 to 3) drop to ground idle; OFF and STOP are kept, so landing with a dead
  // engine does not revive it.
  if (int(EngineStatus) >= 0) EngineStatus = ES::Engine_IDLEGROUND;
  if (countSoundGround <= 0.0f && SoundGroundHit) {
    // Loudness follows the vertical speed: 6.5 against a limit of 13 gives 0.5, anything under
    // 5.85 stays at 0.45, and 13 or more plays at full volume.
    SoundGroundHit->volume = std::clamp(std::fabs(SpeedAltitude) / CRASH_LAND_MAXSPEED, 0.45f, 1.0f);
    SoundGroundHit->Play();
  }
}

void HelicopterPhysics::Restart() {
  if (ExplodeAircraft) MissionLinks::CallComponent(ExplodeAircraft.get(), "ExplodeAll", "Restart");
}

}  // namespace kv
