/*
 * Passes motor, steering and brake input straight to the CarController, while the speed cap takes
 * two steps: the setters choose goalMaxSpeed and Update eases the controller's current cap towards
 * it. Update runs only for the car the hub drives and stops after a crash; the Speed and Speed01
 * it leaves behind are what the contact code rates. FixedUpdate saves the velocities that
 * OnCollisionEnter can put back after hitting something light. Taking or giving up control goes
 * through InputChangeControl, and both kinds of failure end in Crash, which runs once.
 */
#include "game/vehicles/CarPhysics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionOne.h"
#include "game/core/Utils.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/player/CtrlButton.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/CarController.h"
#include "game/vehicles/Ombre.h"
#include "game/vehicles/SpawnOne.h"

namespace kv {

using ke::Time;

void CarPhysics::Reflect() {
  using C = CarPhysics;
  // InputChangeControl passes "DisableAllDelayed" to Invoke as a string, so a rename has to change
  // that string, this entry and the method together.
  ke::Registry::Class<C, VehiclePhysics>("CarPhysics")
      .Field("DoorLeft", &C::DoorLeft)
      .Field("SteerModel", &C::SteerModel)
      .Field("LittleExplosionEffect", &C::LittleExplosionEffect)
      .Field("waterWheels", &C::waterWheels)
      .Field("myAudioWater", &C::myAudioWater)
      .Field("heliSplash", &C::heliSplash)
      .Field("TimeBwt2Destruct", &C::TimeBwt2Destruct)
      .Field("DamageIntensity", &C::DamageIntensity)
      .Field("FuelDecrease", &C::FuelDecrease)
      .Field("SpeedUseNos", &C::SpeedUseNos)
      .Field("SpeedRecoveryNos", &C::SpeedRecoveryNos)
      .Method("InputChangeControl", &C::InputChangeControl)
      .Method("DisableAllDelayed", &C::DisableAllDelayed)
      .Method("ActiveGetInCarCollider", &C::ActiveGetInCarCollider)
      .Method("InputStartEngine", &C::InputStartEngine)
      .Method("AddInertie", &C::AddInertie)
      .Method("NewCarDamage", &C::NewCarDamage)
      .Method("FailedWater", &C::FailedWater)
      .Method("FailedDamage", &C::FailedDamage)
      .Method("ResetAndRepare", &C::ResetAndRepare)
      .Method("ForceSiren", &C::ForceSiren)
      .Method("SetDefaultMaxspeed", &C::SetDefaultMaxspeed);
}

// The order matters: the controller must be found before SetMaxSpeedInit reads its default cap,
// and the get-in colliders must be collected before InputChangeControl(false) switches them on.
void CarPhysics::Awake() {
  if (ke::Transform* t = transform->Find("SpeedTrail")) SpeedTrail = t->GetComponent<ke::ParticleSystem>();
  if (SpeedTrail) SpeedTrail->emission.enabled = false;
  isSpeedTrailActive = false;
  if (LittleExplosionEffect) LittleExplosionEffect->SetActive(false);
  thisRigidbody = GetComponent<ke::Rigidbody>();
  thisController = GetComponent<CarController>();
  if (!thisRigidbody || !thisController)
    ke::Log::Error("CarPhysics.Awake - no Rigidbody or CarController on " + gameObject->name);
  if (CarController* c = thisController.get()) {
    c->useExhaustFlame = false;  // no rev flames on the player's cars
    goalMaxSpeed = c->maximumBrideSpeedDefaultInit;
  }
  SetMaxSpeedInit();
  if (SteerModel) rotationSteer = SteerModel->localEulerAngles();
  thisOmbre = GetComponent<Ombre>();
  if (goCharacterInterractiveCar) colCharacterInterractiveCar = goCharacterInterractiveCar->GetComponentsInChildren<ke::Collider>(true);
  InputChangeControl(false);
  // Parked from the start: switched off at once rather than 1.5 s later.
  CancelInvoke();
  DisableAllDelayed();
  Fuel = 1.0f;
  Damage = 1.0f;
}

// False when there is no hub, so Update then does nothing.
bool CarPhysics::IsControlled() const {
  ControlManager* hub = Config::MyControl.get();
  return hub && hub->MyCar.get() == this;
}

// ---- inputs ----

void CarPhysics::InputMotor(float force) {
  CarController* c = thisController.get();
  if (!c) return;
  c->gasInput = force;
  c->brakeInput = force > 0.0f ? 0.0f : std::clamp(-force, 0.0f, 1.0f);
}

// The controller gets the clamped target at once; only the visible steering wheel lags behind. It
// closes 6 * deltaTime of the gap per call, so 12% at 0.02 s, and turns up to 110 degrees either
// way from its rest pose.
void CarPhysics::InputSteer(float force) {
  goalSteer = std::clamp(force, -1.0f, 1.0f);
  if (CarController* c = thisController.get()) c->steerInput = goalSteer;
  currentSteer += (goalSteer - currentSteer) * std::clamp(6.0f * Time::deltaTime, 0.0f, 1.0f);
  if (SteerModel) SteerModel->SetLocalEulerAngles({rotationSteer.x, rotationSteer.y, -110.0f * currentSteer});
}

void CarPhysics::handbrakeInput(float v) {
  if (CarController* c = thisController.get()) c->handbrakeInput = v;
}

void CarPhysics::InputNos(bool nos) {
  wantToUseNos = nos;
  SetNosSpeed(nos);
}

// With a default cap of 220 km/h, nitro sets the goal to 220 * 1.35 = 297. An empty gauge is
// treated like a release, so torque boost and goal both return to normal.
void CarPhysics::SetNosSpeed(bool yes) {
  CarController* c = thisController.get();
  if (yes && Nos > 0.0f) {
    if (c) c->boostInput = 2.5f;
    goalMaxSpeed = maximumBrideSpeed * COEF_BOOST_SPEED;
  } else {
    if (c) c->boostInput = 1.0f;
    goalMaxSpeed = maximumBrideSpeed;
  }
}

// Leaves the car coasting to a stop: no gas, hand brake fully on and the wheels turned very
// slightly.
void CarPhysics::InputReset() {
  InputMotor(0.0f);
  InputSteer(float(Utils::nbRandomSens()) * 0.05f);
  handbrakeInput(1.0f);
}

void CarPhysics::InputStartEngine(bool start) {
  CarController* c = thisController.get();
  if (!c) return;
  if (start)
    c->StartEngine();
  else
    c->KillEngine();
}

// Higher drag slows the body sooner. During step 6 the drag stays as it is.
void CarPhysics::AddInertie(bool yes) {
  if (Config::Step == 6 || !thisRigidbody) return;
  thisRigidbody->drag = yes ? 0.2f : 0.05f;
}

// ---- speed caps ----

void CarPhysics::SetMaxSpeedInit() {
  CarController* c = thisController.get();
  if (!c) return;
  maximumBrideSpeed = goalMaxSpeed = c->maximumBrideSpeedDefaultInit;
  c->maxspeed = 210.0f;
  c->boostInput = 1.0f;
}

void CarPhysics::SetMaxSpeed(float v) {
  maximumBrideSpeed = goalMaxSpeed = v;
  CarController* c = thisController.get();
  if (!c) return;
  // A cap of 210 or less leaves maxspeed alone and works through goalMaxSpeed only; 250 raises
  // maxspeed to 250 as well, so that it does not hold the car below its new cap.
  if (v > 210.0f) c->maxspeed = v;
  c->boostInput = 1.0f;
}

float CarPhysics::GetRealMaxspeed() const { return thisController ? thisController->maxspeed : 0.0f; }
void CarPhysics::SetRealMaxspeed(float v) {
  if (thisController) thisController->maxspeed = v;
}

// ---- hand-over ----

void CarPhysics::InputChangeControl(bool isActive) {
  CarController* c = thisController.get();
  if (isActive) {
    // Drops a switch-off still waiting from a release less than 1.5 s ago, which would otherwise
    // freeze the car under its new driver.
    CancelInvoke();
    handbrakeInput(0.0f);
    ActiveGetInCarCollider(false);
    SetEnabled(true);
    if (c) c->SetEnabled(true);
    if (thisOmbre) thisOmbre->SetEnabled(true);
    if (thisRigidbody) thisRigidbody->isKinematic = false;
    Nos = 1.0f;
    ShowNos();
    AirplaneMaps* maps = Config::MyAirplaneMaps.get();
    // While a mission is being chosen the engine stays off; StartAfterLoadingMission can start it
    // later.
    if (c && !(maps && maps->isChooseMission)) c->StartEngine();
    // The first take-over alone detaches the car from its spawn and reports its mission.
    // isDetached then stays set, so later take-overs skip this and each release tells the spawn.
    if (!isDetached) {
      if (CurrentSpawn) CurrentSpawn->DetachVehicle();
      if (maps && CurrentMission) maps->GetInVehicle(CurrentMission.get());
      isDetached = true;
    }
    return;
  }
  if (isDetached && CurrentSpawn) CurrentSpawn->GetOutVehicle();
  StopAll();
  ActiveGetInCarCollider(true);
  // Until this fires the body is still dynamic, so the hand brake set by StopAll has time to bring
  // the car to rest.
  Invoke("DisableAllDelayed", 1.5f);
}

void CarPhysics::DisableAllDelayed() {
  SetEnabled(false);
  if (thisController) thisController->SetEnabled(false);
  if (thisRigidbody) thisRigidbody->isKinematic = true;
  if (thisOmbre) thisOmbre->SetEnabled(false);
}

void CarPhysics::ActiveGetInCarCollider(bool yes) {
  for (ke::Collider* col : colCharacterInterractiveCar)
    if (col) col->SetEnabled(yes);
}

void CarPhysics::StartAfterLoadingMission() {
  if (thisController) thisController->StartEngine();
}

void CarPhysics::StopAll() {
  InputReset();
  if (thisController) thisController->KillEngine();
  StopWaterEffect();
}

// The engineRunning test keeps a repeated call from restarting a running engine.
void CarPhysics::StartAll() {
  if (thisController && !thisController->engineRunning) thisController->StartEngine();
}

void CarPhysics::ShowNos() {
  ControlManager* hub = Config::MyControl.get();
  if (!hub || !hub->imgNosCar) return;
  if (ke::Image* img = hub->imgNosCar->GetComponent<ke::Image>()) img->fillAmount = Nos;
}

// ---- per frame ----

void CarPhysics::Update() {
  if (!IsControlled() || IsCrashed || !thisRigidbody || !thisController) return;
  CarController& c = *thisController;
  const float dt = Time::deltaTime;
  // Signed speed along the car's nose in m/s, negative in reverse. Speed01 drops the sign and
  // reaches 1 at 40 m/s, which is 144 km/h.
  Speed = glm::dot(thisRigidbody->velocity(), transform->forward());
  Speed01 = std::min(std::fabs(Speed) / 40.0f, 1.0f);
  // Speed times dt is distance, so consumption is per metre: at 0.0001 a full gauge lasts 10,000 m
  // at any speed.
  Fuel -= FuelDecrease * std::fabs(Speed) * dt;
  if (Fuel <= 0.0f) Fuel = 1.0f;  // never runs dry: the gauge starts over
  // Keeps a weak downward pull of 1 m/s² on a car whose normal gravity has been switched off.
  if (!thisRigidbody->useGravity) thisRigidbody->AddForce({0, -1, 0}, ke::ForceMode::Acceleration);

  // The trail threshold is 85% of the nitro cap: for 220 km/h it is 220 * 1.35 * 0.85, about 252,
  // which lies above the normal cap. The emitter is touched only when the state changes.
  const bool trail = Config::Quality >= 0 && Speed * 3.6f > maximumBrideSpeed * 1.35f * 0.85f;
  if (trail != isSpeedTrailActive) {
    isSpeedTrailActive = trail;
    if (SpeedTrail) SpeedTrail->emission.enabled = trail;
  }

  // Closes half of the remaining gap per second, in both directions. Going from 220 to 297, the
  // cap is near 269 after 2 s, and it sinks just as smoothly when nitro ends, so the car is not
  // braked abruptly.
  c.maximumBrideSpeedCurrent +=
      (goalMaxSpeed - c.maximumBrideSpeedCurrent) * std::clamp(SPEED_REACH_BOOSTSPEED * dt, 0.0f, 1.0f);
  if (WaitUntilNextDestruct > 0.0f) WaitUntilNextDestruct -= dt;

  if (Config::PlayerControl == Config::PlayerControlEnum::Car) {
    const float kmh = std::fabs(Speed) * 3.6f;
    ManageDialog* dialogs = Config::MyManageDialog.get();
    // Between 27 and 33 km/h neither call is made, so the button does not flicker when the speed
    // hovers around 30.
    if (dialogs && kmh < 27.0f) dialogs->GetInOutCarUI(2);
    else if (dialogs && kmh > 33.0f) dialogs->GetInOutCarUI(0);
  }

  // At 0.3 per second a full gauge lasts about 3.3 s. Once empty, the boost ends but wantToUseNos
  // stays set, so the gauge refills only after InputNos(false).
  if (wantToUseNos) {
    Nos -= SpeedUseNos * dt;
    if (Nos <= 0.0f) {
      Nos = 0.0f;
      c.boostInput = 1.0f;
      goalMaxSpeed = maximumBrideSpeed;
    }
    ShowNos();
  } else if (Nos < 1.0f) {
    Nos = std::min(1.0f, Nos + SpeedRecoveryNos * dt);
    ShowNos();
  }
  WaterEffects();
}

void CarPhysics::WaterEffects() {
  // Sound and emitters are switched on the change of ground only; the lines below then follow the
  // speed on every frame in water.
  if (GroundType != onSurface) {
    onSurface = GroundType;
    if (onSurface == Config::GroundEnum::Water) {
      for (auto& ps : waterWheels)
        if (ps) ps->emission.enabled = true;
      if (myAudioWater) {
        myAudioWater->volume = 0.0f;
        myAudioWater->Play();
      }
    } else {
      StopWaterEffect();
    }
  }
  if (onSurface != Config::GroundEnum::Water) return;
  const float s = std::clamp(Speed01, 0.0f, 1.0f);
  if (myAudioWater) {
    myAudioWater->volume = s;
    myAudioWater->pitch = 0.8f + 0.7f * s;
  }
  for (auto& ps : waterWheels) {
    if (!ps) continue;
    // No spray below 2 m/s. Above that the rate is at least 15, and the speed shows only past
    // Speed01 0.75: 0.5 still gives 15, 0.9 gives 18.
    ps->emission.rateOverTime = Speed01 < 0.05f ? 0.0f : std::clamp(20.0f * Speed01, 15.0f, 20.0f);
    const glm::vec3 e = ps->transform->localEulerAngles();
    ps->transform->SetLocalEulerAngles({-35.0f * s, e.y, e.z});
  }
}

void CarPhysics::StopWaterEffect() {
  for (auto& ps : waterWheels)
    if (ps) ps->emission.enabled = false;
  if (myAudioWater && myAudioWater->isPlaying()) StartCoroutine(Utils::AudioFadeOut(myAudioWater.get(), 0.5f));
}

// These are the velocities from before the contact is resolved, which OnCollisionEnter needs to
// undo a hit.
void CarPhysics::FixedUpdate() {
  if (!thisRigidbody) return;
  currentVel = thisRigidbody->velocity();
  currentVelAngle = thisRigidbody->angularVelocity();
}

// ---- contacts, damage, crash ----

void CarPhysics::OnCollisionEnter(const ke::Collision& collision) {
  ke::GameObject* other = collision.gameObject;
  if (!other || !thisRigidbody) return;
  if (other->CompareTag("RigidKine") || other->CompareTag("TrafficCar")) {
    // Frees a kinematic traffic car so that the hit can push it away.
    if (other->CompareTag("TrafficCar") && collision.rigidbody) collision.rigidbody->isKinematic = false;
    // A light obstacle must not slow the car.
    thisRigidbody->SetVelocity(currentVel);
    thisRigidbody->SetAngularVelocity(currentVelAngle);
  }
  if (other->layer == 12 || other->CompareTag("NoDamage")) return;
  // Tested before the wait below, so touching water crashes the car even just after another
  // impact.
  if (other->layer == 4) {
    FailedWater();
    return;
  }
  if (WaitUntilNextDestruct > 0.0f) return;
  // One wait covers all rated contacts, so a scrape with many contacts costs damage once per
  // TimeBwt2Destruct. Update counts it down.
  WaitUntilNextDestruct = TimeBwt2Destruct;
  if (other->CompareTag("Train")) {
    // A train hits hard even when the car stands still: 90 m/s passes every speed test in
    // RateImpact, and Speed01 at 1 gives full damage. The next Update measures the real speed
    // again.
    Speed = 90.0f;
    Speed01 = 1.0f;
  }
  RateImpact(collision);
}

// Damage starts at 1 for an intact car and falls towards 0. At 20 m/s (72 km/h) Speed01 is 0.5, so
// the hit costs 0.05 * 0.55 = 0.0275; at 30 km/h or less it costs nothing.
void CarPhysics::RateImpact(const ke::Collision& /*collision*/) {
  const float kmh = Speed * 3.6f;
  if (kmh > 30.0f) Damage = std::max(0.0f, Damage - DamageIntensity * std::clamp(Speed01 + 0.05f, 0.0f, 1.0f));
  // Waits for DestroyedObjectManager (impact sound, debris) and the
  // detachable body parts: nothing more to do until they exist.
  if (kmh > 90.0f && Config::DEBUG) ke::Log::Info("No more destruct part");
}

void CarPhysics::NewCarDamage(float intensity) { Damage = std::max(0.0f, Damage - DamageIntensity * intensity); }

void CarPhysics::Crash(bool water) {
  if (IsCrashed) return;
  // Set before anything else, so further contacts while the wreck tumbles cannot lose the mission
  // or explode again.
  IsCrashed = true;
  StopAll();
  if (Character* officer = Config::MyCharacter.get()) officer->InputKill(1.0f);
  if (thisRigidbody) {
    thisRigidbody->useGravity = true;
    // Heavy drag stops the wreck quickly while the impulse below makes it tumble. ResetPhysics
    // restores the normal values.
    thisRigidbody->drag = 8.0f;
    thisRigidbody->angularDrag = 0.8f;
    thisRigidbody->AddRelativeTorque({30000.0f, 20000.0f * float(Utils::nbRandomSens()),
                                      20000.0f * float(Utils::nbRandomSens())},
                                     ke::ForceMode::Impulse);
  }
  if (water && !heliSplash.empty())
    ke::Instantiate(heliSplash, transform->position() + transform->forward() * 2.0f, glm::quat(1, 0, 0, 0));
  if (SpeedTrail) SpeedTrail->emission.enabled = false;
  isSpeedTrailActive = false;
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) maps->LostExplication = "Your car has crashed";
  if (ManageMission* mm = Config::myMissionManager.get()) mm->LostMission();
  // In water the explosion effect appears without its own sound.
  Explode(!water);
}

void CarPhysics::FailedWater() { Crash(true); }
void CarPhysics::FailedDamage() { Crash(false); }

void CarPhysics::Explode(bool playsound) {
  if (!LittleExplosionEffect) return;
  // Must come before SetActive, because activating the object is what triggers playOnAwake.
  if (ke::AudioSource* a = LittleExplosionEffect->GetComponent<ke::AudioSource>()) a->playOnAwake = playsound;
  LittleExplosionEffect->SetActive(true);
}

void CarPhysics::ResetAndRepare() {
  if (thisController) thisController->repairNow = true;
  ResetPhysics();
  Fuel = 1.0f;
  Damage = 1.0f;
}

void CarPhysics::ResetPhysics() {
  if (!thisRigidbody) return;
  thisRigidbody->drag = 0.05f;
  thisRigidbody->angularDrag = 0.5f;
  thisRigidbody->useGravity = true;
}

// The door counts as destroyed once its node has no children left; a car with no DoorLeft assigned
// reports false.
bool CarPhysics::isDoorLeftDestroyed() const { return DoorLeft && DoorLeft->childCount() == 0; }

void CarPhysics::ForceSiren(bool yes) {
  ControlManager* hub = Config::MyControl.get();
  if (!hub || !hub->goSirenBT) return;
  if (CtrlButton* bt = hub->goSirenBT->GetComponent<CtrlButton>()) bt->SetState(yes, true);
}

}  // namespace kv
