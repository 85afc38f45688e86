// Airplane data, creation, take-over and give-up, and the Ground, Fly and
// Water states. See AircraftPhysics.h for the kinematic hand-over rule.
#include "game/vehicles/AircraftPhysics.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/MissionLinks.h"
#include "game/core/MissionOne.h"
#include "game/core/ParticleSystemExtension.h"
#include "game/core/Utils.h"
#include "game/player/ControlManager.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/AntiRollBar.h"
#include "game/vehicles/Engine.h"
#include "game/vehicles/Ombre.h"
#include "game/vehicles/SpawnOne.h"

namespace kv {

using namespace ke;

// Registers the class under VehiclePhysics with the fields and methods that can be reached by
// name. THRUST_FORCE and GROUND_THRUST_FORCE are listed too, but Awake ends up in SetMaxSpeed,
// which overwrites both, so values given to them earlier do not last. DisableAllDelayed and
// CrashGearOffOnGround are also passed as strings to Invoke, so a rename must reach those calls as
// well.
void AircraftPhysics::Reflect() {
  using A = AircraftPhysics;
  Registry::Class<A, VehiclePhysics>("AircraftPhysics")
      .Field("StatusInit", &A::StatusInit)
      .Field("EasyPitch", &A::EasyPitch)
      .Field("EasyRoll", &A::EasyRoll)
      .Field("InitEngineOn", &A::InitEngineOn)
      .Field("DisableFly", &A::DisableFly)
      .Field("DisableThrust", &A::DisableThrust)
      .Field("hasAnimGear", &A::hasAnimGear)
      .Field("hasWaterLanding", &A::hasWaterLanding)
      .Field("AutoHandBrake", &A::AutoHandBrake)
      .Field("allDestructibleGears", &A::allDestructibleGears)
      .Field("THRUST_MAXSPEED", &A::THRUST_MAXSPEED)
      .Field("THRUST_MAXSPEED_BACK", &A::THRUST_MAXSPEED_BACK)
      .Field("THRUST_GOAL_ACC", &A::THRUST_GOAL_ACC)
      .Field("THRUST_FORCE", &A::THRUST_FORCE)
      .Field("GROUND_THRUST_FORCE", &A::GROUND_THRUST_FORCE)
      .Field("THRUST_MINAIR_RATIOSPEED", &A::THRUST_MINAIR_RATIOSPEED)
      .Field("TRHUST_FORCE_DECROCHE", &A::TRHUST_FORCE_DECROCHE)
      .Field("THRUST_DECROCHE_CURVE", &A::THRUST_DECROCHE_CURVE)
      .Field("ALLCONTROL_SPEED_CURVE", &A::ALLCONTROL_SPEED_CURVE)
      .Field("GROUND_THRUST_CURVE", &A::GROUND_THRUST_CURVE)
      .Field("SPEEDPOURCENT_ASCENSION", &A::SPEEDPOURCENT_ASCENSION)
      .Field("COEF_ASCENSION_CURVE", &A::COEF_ASCENSION_CURVE)
      .Field("GROUND_TAKEOFF_RATIOSPEED", &A::GROUND_TAKEOFF_RATIOSPEED)
      .Field("GROUND_LAND_RATIOSPEEDFWD_BEFORECRASH", &A::GROUND_LAND_RATIOSPEEDFWD_BEFORECRASH)
      .Field("GROUND_LAND_RATIOSPEEDDOWN_BEFORECRASH", &A::GROUND_LAND_RATIOSPEEDDOWN_BEFORECRASH)
      .Field("GROUND_RATIOSPEED_BEFORECRASH", &A::GROUND_RATIOSPEED_BEFORECRASH)
      .Field("GROUND_WAIT_TAKEOFF", &A::GROUND_WAIT_TAKEOFF)
      .Field("FLY_WAIT_CRASH", &A::FLY_WAIT_CRASH)
      .Field("AIR_DRAG", &A::AIR_DRAG)
      .Field("GROUND_DRAG", &A::GROUND_DRAG)
      .Field("GROUND_BREAK_DRAG", &A::GROUND_BREAK_DRAG)
      .Field("PITCH_EZ_SPEED", &A::PITCH_EZ_SPEED)
      .Field("PITCH_EZ_MAX", &A::PITCH_EZ_MAX)
      .Field("PITCH_EZ_ATT", &A::PITCH_EZ_ATT)
      .Field("PITCH_EZ_FORCE_SUP", &A::PITCH_EZ_FORCE_SUP)
      .Field("PITCH_HD_SPEED", &A::PITCH_HD_SPEED)
      .Field("PITCH_HD_GOAL_ACC", &A::PITCH_HD_GOAL_ACC)
      .Field("PITCH_HD_BYSPEED_CURVE", &A::PITCH_HD_BYSPEED_CURVE)
      .Field("ROLL_EZ_SPEED", &A::ROLL_EZ_SPEED)
      .Field("ROLL_EZ_MAX", &A::ROLL_EZ_MAX)
      .Field("ROLL_EZ_ATT", &A::ROLL_EZ_ATT)
      .Field("ROLL_HD_SPEED", &A::ROLL_HD_SPEED)
      .Field("ROLL_HD_GOAL_ACC", &A::ROLL_HD_GOAL_ACC)
      .Field("TURN_EZ_FORCE", &A::TURN_EZ_FORCE)
      .Field("TURN_DECROCHE", &A::TURN_DECROCHE)
      .Field("TURN_HD_SPEED", &A::TURN_HD_SPEED)
      .Field("TURN_HD_FORCE_DECROCHE", &A::TURN_HD_FORCE_DECROCHE)
      .Field("GROUND_TURN_MAX", &A::GROUND_TURN_MAX)
      .Field("GearON", &A::GearON)
      .Field("GROUND_TURN_CURVE", &A::GROUND_TURN_CURVE)
      .Field("FrontWheel", &A::FrontWheel)
      .Field("GROUND_ANTIBAR", &A::GROUND_ANTIBAR)
      .Field("AudioStartProp", &A::AudioStartProp)
      .Field("AudioLoopProp", &A::AudioLoopProp)
      .Field("myAudioWind", &A::myAudioWind)
      .Field("myAudioGear", &A::myAudioGear)
      .Field("myAudioWater", &A::myAudioWater)
      .Field("myAudioWheel", &A::myAudioWheel)
      .Field("myAudioBrake", &A::myAudioBrake)
      .Field("myAudioGrounding", &A::myAudioGrounding)
      .Field("TrailerEffect", &A::TrailerEffect)
      .Field("TrailerAutonome", &A::TrailerAutonome)
      .Field("WatterSplash", &A::WatterSplash)
      .Field("AnimGear", &A::AnimGear)
      .Field("WaterEffect", &A::WaterEffect)
      .Field("ModeleRollL", &A::ModeleRollL)
      .Field("ModeleRollR", &A::ModeleRollR)
      .Field("ModeleRollL2", &A::ModeleRollL2)
      .Field("ModeleRollR2", &A::ModeleRollR2)
      .Field("ModelePitchL", &A::ModelePitchL)
      .Field("ModelePitchR", &A::ModelePitchR)
      .Field("inversePitch", &A::inversePitch)
      .Field("ModeleRudder", &A::ModeleRudder)
      .Field("ModeleRudder2", &A::ModeleRudder2)
      .Field("ModeleRudder3", &A::ModeleRudder3)
      .Field("ModeleWheelF", &A::ModeleWheelF)
      .Field("ModeleHelice", &A::ModeleHelice)
      .Field("ModeleHelice2", &A::ModeleHelice2)
      .Field("ModeleHelice3", &A::ModeleHelice3)
      .Field("ModeleHelice4", &A::ModeleHelice4)
      .Field("ModeleHeliceFast", &A::ModeleHeliceFast)
      .Field("ModeleHeliceFast2", &A::ModeleHeliceFast2)
      .Field("MODELE_MAXANGLE", &A::MODELE_MAXANGLE)
      .Field("ExplodeAircraft", &A::ExplodeAircraft)
      .Field("COM", &A::COM)
      .Field("thisLights", &A::thisLights)
      .Field("FixHorizontalAngle", &A::FixHorizontalAngle)
      .Field("HorizontalAngle", &A::HorizontalAngle)
      .Field("MainModel", &A::MainModel)
      .Method("InputChangeControl", &A::InputChangeControl)
      .Method("ActiveGetInCarCollider", &A::ActiveGetInCarCollider)
      .Method("DisableAllDelayed", &A::DisableAllDelayed)
      .Method("CrashGearOffOnGround", &A::CrashGearOffOnGround)
      .Method("SetHasWaterLanding", &A::SetHasWaterLanding)
      .Method("InputResetSoft", &A::InputResetSoft)
      .Method("GearOnOff", &A::GearOnOff)
      .Method("BreaksOnOff", &A::BreaksOnOff)
      .Method("InputAction", &A::InputAction)
      .Method("JumpOut", &A::JumpOut)
      .Method("SetFastProp", &A::SetFastProp)
      .Method("Restart", &A::Restart);
}

namespace {

void Pause(const Ref<AudioSource>& s) {
  if (s) s->Pause();
}

// Takes the curve by value, so the wheel it was read from keeps its own stiffness.
WheelFrictionCurve WithStiffness(WheelFrictionCurve c, float stiffness) {
  c.stiffness = stiffness;
  return c;
}

}  // namespace

// Caches the sibling components, derives the speed limits and friction sets, then leaves the
// airplane parked. The lists are cleared before being filled, so a second run does not double
// their entries.
void AircraftPhysics::Awake() {
  IsCrashed = false;
  myAntiRoll = GetComponent<AntiRollBar>();
  MyEngine = GetComponent<Engine>();
  thisOmbre = GetComponent<Ombre>();
  thisRigidbody = GetComponent<Rigidbody>();
  if (myAudioGrounding) myAudioGrounding->volume = 1.0f;
  thisTransform = transform;
  // The centre of mass is given in the airplane's local space, hence the conversion from the
  // marker's world position.
  if (thisRigidbody && COM) thisRigidbody->SetCenterOfMass(transform->InverseTransformPoint(COM->position()));

  // The trail object moves out from under the airplane to its parent, so it no longer inherits the
  // airplane's motion; Update copies the TrailerEffect pose onto it while bTrailerAile is set.
  if (TrailerAutonome) TrailerAutonome->SetParent(transform->parent(), true);
  AllWheel.clear();
  for (WheelCollider* w : gameObject->GetComponentsInChildren<WheelCollider>(true)) AllWheel.emplace_back(w);

  // Both friction pairs start from the nose wheel's curves and differ only in stiffness: 1.0 both
  // ways on water, 1.3 forward and 3.0 sideways on the ground. They are read here, before
  // SetWheelFriction first overwrites the wheels.
  if (WheelCollider* nose = FrontWheel.get()) {
    forwardFrictionCurve_WATER = WithStiffness(nose->forwardFriction, 1.0f);
    forwardFrictionCurve_GROUND = WithStiffness(nose->forwardFriction, 1.3f);
    sideFrictionCurve_WATER = WithStiffness(nose->sidewaysFriction, 1.0f);
    sideFrictionCurve_GROUND = WithStiffness(nose->sidewaysFriction, 3.0f);
  }

  currentThrustCmd = 0.0f;
  currentPitchCmd = 0.0f;
  // The flag and the visible models must agree, because SetFastProp returns early when the flag
  // already has the requested value. Hence the fast models are hidden together with this reset.
  fastProp = false;
  for (Transform* fast : {ModeleHeliceFast.get(), ModeleHeliceFast2.get()})
    if (fast) fast->gameObject->SetActive(false);
  currentGroundWait = GROUND_WAIT_TAKEOFF;
  currentFlyWait = FLY_WAIT_CRASH;

  colCharacterInterractiveCar.clear();
  if (goCharacterInterractiveCar)
    for (Collider* c : goCharacterInterractiveCar->GetComponentsInChildren<Collider>(true))
      colCharacterInterractiveCar.emplace_back(c);
  // Must run before the first take-over: a start in the air reads THRUST_MAXSPEED_REALMAX, which
  // is 0 until SetMaxSpeed fills it.
  SetMaxSpeedInit();
  // Remembers the model's own yaw, which AnimateMainModel writes back each time it tilts the
  // model.
  if (FixHorizontalAngle && MainModel) mainTransformYrot = MainModel->localEulerAngles().y;
  gravityDown = {0.0f, -5.0f, 0.0f};

  if (hasWaterLanding) SetHasWaterLanding();
  if (TrailerAutonome && TrailerEffect)
    TrailerAutonome->SetPositionAndRotation(TrailerEffect->position(), TrailerEffect->rotation());
  if (WatterSplash) WatterSplash->SetActive(false);
  // Created parked (giving up control also runs StopAll, the start-up reset):
  // nothing to roll out, so park now rather than in 1.5 s. Start is left out
  // on purpose: a parked model first starts when taken, and a reset then
  // would switch off the engine the take-over just set.
  InputChangeControl(false);
  // Drops the delayed call that InputChangeControl(false) has just queued, so parking runs once,
  // on the next line.
  CancelInvoke("DisableAllDelayed");
  DisableAllDelayed();
}

bool AircraftPhysics::GetEngineOn() { return MyEngine && MyEngine->EngineOn; }

// Returns to the configured top speed. This works after any SetMaxSpeed call because that method
// leaves THRUST_MAXSPEED itself untouched.
void AircraftPhysics::SetMaxSpeedInit() { SetMaxSpeed(THRUST_MAXSPEED); }

// Rescales what depends on top speed, so the limits keep their proportions. With the default
// ratios and a speed of 26, thrust force becomes 52, ground thrust about 8.7, take-off speed 18.2,
// the landing limits 23.4 forward and 6.5 down, and the ground crash speed 13.
void AircraftPhysics::SetMaxSpeed(float speed) {
  THRUST_FORCE = 2.0f * speed;
  THRUST_MAXSPEED_REALMAX = THRUST_MAXSPEED_CURRENT = speed;
  GROUND_TAKEOFF_SPEED = GROUND_TAKEOFF_RATIOSPEED * speed;
  GROUND_LAND_SPEEDFWD_BEFORECRASH = GROUND_LAND_RATIOSPEEDFWD_BEFORECRASH * speed;
  GROUND_LAND_SPEEDDOWN_BEFORECRASH = GROUND_LAND_RATIOSPEEDDOWN_BEFORECRASH * speed;
  GROUND_SPEED_BEFORECRASH = GROUND_RATIOSPEED_BEFORECRASH * speed;
  DELTASPEED_ASCENSION = SPEEDPOURCENT_ASCENSION * speed;
  GROUND_THRUST_FORCE = speed / 3.0f;
}

// Turns the airplane into a water lander and rebuilds the spray list with emission off;
// SwitchWater turns it on. Without a WaterEffect the flag is still set, but the list stays empty
// and SprayEmission does nothing. The flag also makes GearOnOff refuse gear changes.
void AircraftPhysics::SetHasWaterLanding() {
  hasWaterLanding = true;
  WaterRLR.clear();
  if (!WaterEffect) return;
  for (ParticleSystem* ps : WaterEffect->gameObject->GetComponentsInChildren<ParticleSystem>(true)) {
    ParticleSystemExtension::EnableEmission(ps, false);
    WaterRLR.emplace_back(ps);
  }
}

// Switches the colliders of the enterable object: off while the airplane is controlled, on again
// when control is given up, except after a jump-out.
void AircraftPhysics::ActiveGetInCarCollider(bool yes) {
  for (const Ref<Collider>& c : colCharacterInterractiveCar)
    if (c) c->SetEnabled(yes);
}

// The rate is written only when switching on; switching off ignores the argument and leaves the
// last rate in place.
void AircraftPhysics::SprayEmission(bool on, float rate) {
  for (const Ref<ParticleSystem>& ps : WaterRLR) {
    if (!ps) continue;
    ParticleSystemExtension::EnableEmission(ps.get(), on);
    if (on) ParticleSystemExtension::SetEmissionRate(ps.get(), rate);
  }
}

// Start-up reset, run whenever control is given up. It silences the listed sounds, hides the
// trail, stops the spray and the engine, and swaps the pedal brake for the automatic hand brake.
// It does not touch the body or the components; DisableAllDelayed does that.
void AircraftPhysics::StopAll() {
  for (const Ref<AudioSource>* s :
       {&myAudioWind, &AudioStartProp, &myAudioGear, &myAudioBrake, &myAudioGrounding, &myAudioWheel, &myAudioWater})
    Pause(*s);
  bTrailerAile = false;
  if (TrailerAutonome) TrailerAutonome->gameObject->SetActive(false);
  Breaks = false;
  AutoHandBrake = true;
  SprayEmission(false);
  if (MyEngine) MyEngine->SetEngine(false, false);
}

// Clears the raw inputs only; currentThrustCmd keeps its value.
void AircraftPhysics::InputResetSoft() {
  Pitch = 0.0f;
  Roll = 0.0f;
  Thrust = 0.0f;
}

// Switches the airplane and its helper components as one. Disabling this component also stops its
// own Update and FixedUpdate, so the animation and the countdowns in Update halt with it.
void AircraftPhysics::SetComponentsEnabled(bool on) {
  SetEnabled(on);
  if (myAntiRoll) myAntiRoll->SetEnabled(on);
  if (MyEngine) MyEngine->SetEnabled(on);
  if (thisOmbre) thisOmbre->SetEnabled(on);
  // A parked airplane casts no wheel rays either; the nose wheel stays off
  // while the gear is up.
  for (const Ref<WheelCollider>& w : AllWheel)
    if (w) w->SetEnabled(on && (w.get() != FrontWheel.get() || GearON));
}

// Taking control undoes the parking and enters the state named by StatusInit, whatever Status the
// airplane was left in. Giving up control resets the systems at once but only queues the parking.
void AircraftPhysics::InputChangeControl(bool isActive) {
  if (isActive) {
    // Has to come before anything else: when the airplane is retaken within 1.5 s, the queued
    // DisableAllDelayed would otherwise park it under the player. Without a name the call drops
    // the other pending calls too, such as a queued CrashGearOffOnGround.
    CancelInvoke();
    SetComponentsEnabled(true);
    if (thisRigidbody) thisRigidbody->isKinematic = false;
    ActiveGetInCarCollider(false);
    // The spawn point and the mission map are told once; while isDetached stays set, later
    // take-overs skip this block.
    if (!isDetached) {
      if (CurrentSpawn) CurrentSpawn->DetachVehicle();
      AirplaneMaps* maps = Config::MyAirplaneMaps.get();
      if (maps && CurrentMission) maps->GetInVehicle(CurrentMission.get());
      isDetached = true;
    }
    switch (StatusInit) {
      case StatusEnum::Ground:
        // Passing true keeps the touchdown sound quiet, since the airplane is already standing
        // there.
        SwitchGround(true);
        if (MyEngine) MyEngine->SetEngine(InitEngineOn, true);
        break;
      case StatusEnum::Fly:
        if (MyEngine) MyEngine->SetEngine(true, true);
        // Awake leaves the current command at 0, so an airplane that begins in the air gets both
        // the input and the command set at once.
        Thrust = currentThrustCmd = THRUST_MAXSPEED_REALMAX;
        SwitchFly();
        break;
      case StatusEnum::Water:
        SwitchWater();
        if (MyEngine) MyEngine->SetEngine(InitEngineOn, true);
        break;
    }
    // The stored counter limits the hint to three take-overs: it is shown at counts 0, 1 and 2,
    // each time saving one more, and from 3 on it is hidden and the counter stays put.
    const int shown = Prefs::GetInt("tutostart", 0);
    ControlManager* hub = Config::MyControl.get();
    GameObject* hint = hub ? hub->TutoStart.get() : nullptr;
    if (shown > 2) {
      if (hint) hint->SetActive(false);
    } else {
      if (hint) hint->SetActive(true);
      Prefs::SetInt("tutostart", shown + 1);
      Prefs::Save();
    }
    return;
  }
  // An airplane that has not been detached has nothing to report to its spawn point.
  if (isDetached && CurrentSpawn) CurrentSpawn->GetOutVehicle();
  StopAll();
  // After a jump-out no parking is queued and the enterable colliders stay off: the component has
  // to remain enabled and the body dynamic for Update to carry the empty airplane onward.
  if (!IsJumpingOut) {
    ActiveGetInCarCollider(true);
    Invoke("DisableAllDelayed", 1.5f);
  }
}

// Completes the parking: with the components off and the body kinematic, forces and gravity no
// longer move it. InputChangeControl(true) reverses both halves.
void AircraftPhysics::DisableAllDelayed() {
  SetComponentsEnabled(false);
  if (thisRigidbody) thisRigidbody->isKinematic = true;
}

// Compares identity with the hub's aircraft; without a hub the answer is false.
bool AircraftPhysics::IsControlledAircraft() const {
  ControlManager* hub = Config::MyControl.get();
  return hub && hub->MyAircraft.get() == this;
}

// Waits for Turbulence: found by class name until it is written.
void AircraftPhysics::SetTurbulence(bool on) {
  if (Component* turbulence = gameObject->GetComponent("Turbulence")) turbulence->SetEnabled(on);
}

void AircraftPhysics::SetWheelFriction(const WheelFrictionCurve& fwd, const WheelFrictionCurve& side) {
  for (const Ref<WheelCollider>& w : AllWheel) {
    if (!w) continue;
    w->forwardFriction = fwd;
    w->sidewaysFriction = side;
  }
}

void AircraftPhysics::ShowPanel(int panel) {
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->GetInOutCarUI(panel);
}

// Enters the ground state from a take-over (start true) or a touchdown (start false); only the
// latter plays the landing sound. The drag is stored in both the body and currentDrag.
void AircraftPhysics::SwitchGround(bool start) {
  ShowPanel(0);
  Status = StatusEnum::Ground;
  if (thisRigidbody) thisRigidbody->drag = GROUND_DRAG;
  currentDrag = GROUND_DRAG;
  takeoffPitch = 0.0f;
  // Restarts the take-off wait, 1.5 s by default, which Update counts down.
  currentGroundWait = GROUND_WAIT_TAKEOFF;
  if (myAntiRoll) myAntiRoll->AntiRoll = GROUND_ANTIBAR;
  SetWheelFriction(forwardFrictionCurve_GROUND, sideFrictionCurve_GROUND);
  Pause(myAudioWind);
  Pause(myAudioWater);
  SprayEmission(false);
  // Only the following stops here; the trail object stays active at its last pose until StopAll
  // hides it.
  bTrailerAile = false;
  if (myAudioWheel) myAudioWheel->Play();
  if (!start && myAudioGrounding) myAudioGrounding->Play();
  Pitch = 0.0f;
  SetTurbulence(false);
}

void AircraftPhysics::SwitchFly() {
  ShowPanel(0);
  Status = StatusEnum::Fly;
  if (myAudioWind) myAudioWind->Play();
  // Restarts the crash wait, 1 s by default, so each new flight begins with the full time.
  currentFlyWait = FLY_WAIT_CRASH;
  if (thisRigidbody) thisRigidbody->drag = AIR_DRAG;
  bTrailerAile = true;
  if (TrailerAutonome) TrailerAutonome->gameObject->SetActive(true);
  for (AudioSource* s : {myAudioWheel.get(), myAudioWater.get()}) {
    if (!s || !s->isPlaying()) continue;
    // A coroutine needs an active object to run on, so on an inactive one the sound is cut instead
    // of faded over half a second.
    if (gameObject->activeInHierarchy())
      StartCoroutine(Utils::AudioFadeOut(s, 0.5f));
    else
      s->Stop();
  }
  SprayEmission(false);
  SetTurbulence(true);
}

// Like SwitchGround, but with the softer water friction and a fixed anti-roll value of 800 in
// place of GROUND_ANTIBAR.
void AircraftPhysics::SwitchWater() {
  ShowPanel(0);
  Status = StatusEnum::Water;
  if (thisRigidbody) thisRigidbody->drag = GROUND_DRAG;
  currentDrag = GROUND_DRAG;
  currentGroundWait = GROUND_WAIT_TAKEOFF;
  if (myAntiRoll) myAntiRoll->AntiRoll = 800.0f;
  SetWheelFriction(forwardFrictionCurve_WATER, sideFrictionCurve_WATER);
  Pause(myAudioWind);
  bTrailerAile = false;
  Pitch = 0.0f;
  // Emission is enabled at rate 0, and the water sound below starts at volume 0, so entering the
  // water brings no sudden burst of either.
  if (hasWaterLanding) SprayEmission(true, 0.0f);
  if (myAudioWater) {
    myAudioWater->volume = 0.0f;
    myAudioWater->Play();
  }
  SetTurbulence(false);
}

}  // namespace kv
