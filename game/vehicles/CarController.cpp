/*
 * Turns the driver's inputs into steering, motor and brake torque on four wheels once per physics
 * step, then steadies the body and tunes the engine sounds. The speed cap runs first because
 * steering, down force and sound all read the speed it stores in km/h. Drive then settles the gear
 * and engineRPM, which the sounds follow. No drive torque is given until engineRunning is set,
 * about a second after StartEngine. A car with neither a driver nor an AI has its inputs
 * overwritten so that it stands on the hand brake.
 */
#include "game/vehicles/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/Config.h"
#include "game/core/CosSinFast.h"

namespace kv {

using ke::Time;

void CarController::Reflect() {
  using C = CarController;
  ke::Registry::Class<C, ke::Component>("CarController")
      .Field("canControl", &C::canControl)
      .Field("engineRunning", &C::engineRunning)
      .Field("maxspeed", &C::maxspeed)
      .Field("maximumBrideSpeedDefaultInit", &C::maximumBrideSpeedDefaultInit)
      .Field("useExhaustFlame", &C::useExhaustFlame)
      .Field("FrontLeftWheelCollider", &C::FrontLeftWheelCollider)
      .Field("FrontRightWheelCollider", &C::FrontRightWheelCollider)
      .Field("RearLeftWheelCollider", &C::RearLeftWheelCollider)
      .Field("RearRightWheelCollider", &C::RearRightWheelCollider)
      .Field("_wheelTypeChoise", &C::_wheelTypeChoise)
      .Field("engineTorque", &C::engineTorque)
      .Field("engineTorqueCurve", &C::engineTorqueCurve)
      .Field("minEngineRPM", &C::minEngineRPM)
      .Field("maxEngineRPM", &C::maxEngineRPM)
      .Field("finalDrive", &C::finalDrive)
      .Field("reverseRatio", &C::reverseRatio)
      .Field("reverseMaxSpeed", &C::reverseMaxSpeed)
      .Field("upShiftRPM", &C::upShiftRPM)
      .Field("downShiftRPM", &C::downShiftRPM)
      .Field("gearShiftDelay", &C::gearShiftDelay)
      .Field("brakeTorque", &C::brakeTorque)
      .Field("handbrakeTorque", &C::handbrakeTorque)
      .Field("steerAngle", &C::steerAngle)
      .Field("highspeedsteerAngle", &C::highspeedsteerAngle)
      .Field("highspeedsteerAngleAtspeed", &C::highspeedsteerAngleAtspeed)
      .Field("tractionHelperSlip", &C::tractionHelperSlip)
      .Field("yawStability", &C::yawStability)
      .Field("downForce", &C::downForce)
      .Field("COM", &C::COM)
      .Field("engineSoundOn", &C::engineSoundOn)
      .Field("engineSoundOff", &C::engineSoundOff)
      .Field("engineSoundIdle", &C::engineSoundIdle)
      .Field("engineStartClip", &C::engineStartClip)
      .Field("minEngineSoundPitch", &C::minEngineSoundPitch)
      .Field("maxEngineSoundPitch", &C::maxEngineSoundPitch)
      .Field("minEngineSoundVolume", &C::minEngineSoundVolume)
      .Field("maxEngineSoundVolume", &C::maxEngineSoundVolume)
      .Method("StartEngine", &C::StartEngine)
      .Method("KillEngine", &C::KillEngine);
}

void CarController::Awake() {
  m_body = GetComponent<ke::Rigidbody>();
  if (!m_body) ke::Log::Error("CarController.Awake - no Rigidbody on " + gameObject->name);
  else m_body->SetCenterOfMass(COM);
  // The cap in force starts from the configured default; ApplySpeedCap reads the current value,
  // not the default.
  maximumBrideSpeedCurrent = maximumBrideSpeedDefaultInit;
  // Drive indexes gearRatios without checking for an empty list, so at least one gear must exist.
  if (gearRatios.empty()) gearRatios.push_back(1.0f);
  engineRPM = minEngineRPM;
}

void CarController::StartEngine() {
  // A car taken while its object is switched off starts once it is on again.
  if (!gameObject->activeInHierarchy()) {
    m_startPending = true;
    return;
  }
  m_startPending = false;
  StartCoroutine(StartEngineDelayed());
}

// StartEngine clears the pending mark itself, so one delayed request starts the engine once.
void CarController::OnEnable() {
  if (m_startPending && gameObject->activeInHierarchy()) StartEngine();
}

ke::Coroutine CarController::StartEngineDelayed() {
  // Cleared before the wait so that a KillEngine during the next second is noticed afterwards and
  // the engine stays off.
  forceStopEngine = false;
  engineRunning = false;
  if (engineStartClip) {
    // The starter sound gets its own object, parented to the car so that it moves along, and
    // removed when the clip has run out. The minimum of 0.1 s covers very short clips.
    ke::GameObject* go = ke::GameObject::Create("Engine Start AudioSource", gameObject->scene());
    go->transform->SetParent(transform, false);
    ke::AudioSource* src = go->AddComponent<ke::AudioSource>();
    src->clip = engineStartClip;
    src->minDistance = 5.0f;
    src->maxDistance = 10.0f;
    src->volume = 1.0f;
    src->loop = false;
    src->spatialBlend = 1.0f;
    src->Play();
    ke::Object::Destroy(go, std::max(0.1f, engineStartClip->length()));
  }
  co_await ke::WaitForSeconds(1.0f);
  if (!forceStopEngine) {
    engineRunning = true;
    fuelInput = 1.0f;
  }
  co_await ke::WaitForSeconds(1.0f);
}

// Also cancels a start that is still pending or waiting, which would otherwise switch the engine
// on again later. The loops stop at once and do not glide down.
void CarController::KillEngine() {
  m_startPending = false;
  forceStopEngine = true;
  engineRunning = false;
  fuelInput = 0.0f;
  for (ke::AudioSource* s : {engineSoundOff.get(), engineSoundOn.get(), engineSoundIdle.get()})
    if (s) s->Stop();
}

// A boost of 1 is neutral. Steering is left alone, so the front wheels keep following steerInput.
void CarController::HoldWithoutControl() {
  gasInput = 0.0f;
  brakeInput = 0.0f;
  handbrakeInput = 1.0f;
  boostInput = 1.0f;
}

void CarController::Update() {
  if (!canControl && !AIController) HoldWithoutControl();
  if (repairNow) repairNow = false;  // the box body has nothing to restore
}

// The lock shrinks linearly with speed: from 40 to 10 degrees at 100 km/h, a speed of 50 gives 25.
// If the reference speed is 0 or less, the high-speed angle applies throughout.
float CarController::SteerAngleAt(float kmh) const {
  const float t = highspeedsteerAngleAtspeed > 0.0f ? std::clamp(kmh / highspeedsteerAngleAtspeed, 0.0f, 1.0f) : 1.0f;
  return steerAngle + (highspeedsteerAngle - steerAngle) * t;
}

float CarController::TorqueFactor(float rpm) const {
  // A curve that dips below 0 counts as 0, so it cannot reverse the drive.
  if (engineTorqueCurve.length() > 0) return std::max(0.0f, engineTorqueCurve.Evaluate(rpm));
  // A hump peaking at two thirds of the rev range, never below half.
  const float x = std::clamp(rpm / std::max(1.0f, maxEngineRPM), 0.0f, 1.0f);
  // The factor is 0.5 at standstill, 1 at two thirds of maxEngineRPM and about 0.85 at the top.
  return 0.5f + 0.5f * std::sin(x * 2.3562f);
}

// Works on the whole velocity, including sideways and falling motion. A cap of 180 km/h sets a
// faster car to 50 m/s in its current direction, and a negative cap counts as 0.
void CarController::ApplySpeedCap(ke::Rigidbody* rb) {
  const glm::vec3 v = rb->velocity();
  const float len = glm::length(v);
  speed = len * 3.6f;
  if (speed <= maximumBrideSpeedCurrent) return;
  // A velocity too short to have a direction becomes zero and is not divided by its tiny length.
  const glm::vec3 dir = len < 0.00001f ? glm::vec3(0.0f) : v / len;
  rb->SetVelocity(dir * (std::max(0.0f, maximumBrideSpeedCurrent) / 3.6f));
  speed = std::max(0.0f, maximumBrideSpeedCurrent);
}

void CarController::FixedUpdate() {
  ke::Rigidbody* rb = m_body;
  if (!rb || rb->isKinematic) return;
  // Repeated from Update because a physics step can run before the next frame, and would otherwise
  // use inputs set in between.
  if (!canControl && !AIController) HoldWithoutControl();
  const float dt = Time::fixedDeltaTime;
  ApplySpeedCap(rb);
  // Signed, in km/h: negative while the car rolls backwards.
  const float forwardSpeed = glm::dot(rb->velocity(), transform->forward()) * 3.6f;
  Drive(dt, forwardSpeed);
  Stability(rb, dt);
  EngineSounds(dt);
}

void CarController::Drive(float dt, float forwardSpeed) {
  ke::WheelCollider* fl = FrontLeftWheelCollider.get();
  ke::WheelCollider* fr = FrontRightWheelCollider.get();
  ke::WheelCollider* rl = RearLeftWheelCollider.get();
  ke::WheelCollider* rr = RearRightWheelCollider.get();

  // Steering follows the capped speed.
  const float lock = SteerAngleAt(speed) * std::clamp(steerInput, -1.0f, 1.0f);
  if (fl) fl->steerAngle = lock;
  if (fr) fr->steerAngle = lock;

  // Brake drives reverse once the car has (almost) stopped.
  const float gas = std::clamp(gasInput, 0.0f, 1.0f);
  const float brake = std::clamp(brakeInput, 0.0f, 1.0f);
  // Between -3 and 3 km/h either pedal can choose the direction. With both pressed the gas wins,
  // because it is tested last.
  if (brake > 0.1f && forwardSpeed < 3.0f) direction = -1;
  if (gas > 0.1f && forwardSpeed > -3.0f) direction = 1;

  // Driven wheels and their mean speed.
  std::vector<ke::WheelCollider*> driven;
  // A wheel type that is neither RWD nor FWD passes both tests and drives all four wheels.
  if (_wheelTypeChoise != WheelTypeEnum::RWD) driven.insert(driven.end(), {fl, fr});
  if (_wheelTypeChoise != WheelTypeEnum::FWD) driven.insert(driven.end(), {rl, rr});
  // Missing wheels are dropped before the mean and the torque share are formed, so the remaining
  // ones divide by their true number.
  driven.erase(std::remove(driven.begin(), driven.end(), nullptr), driven.end());
  float wheelRpm = 0.0f;
  // The absolute value keeps the engine speed positive in reverse too.
  for (ke::WheelCollider* w : driven) wheelRpm += std::fabs(w->rpm());
  if (!driven.empty()) wheelRpm /= float(driven.size());

  // Automatic gearbox on the engine speed the wheels would give.
  const int gears = int(gearRatios.size());
  currentGear = std::clamp(currentGear, 0, gears - 1);
  if (m_shiftTimer > 0.0f) m_shiftTimer -= dt;
  const float ratio = direction < 0 ? reverseRatio : gearRatios[std::size_t(currentGear)];
  // For example, 500 wheel rpm with ratio 2 and final drive 4 give 4000 engine rpm.
  float rpm = wheelRpm * ratio * finalDrive;
  // At most one gear per step, and none until the delay has passed. The ratio was read before the
  // shift, so this step's torque still uses the old gear.
  if (direction > 0 && m_shiftTimer <= 0.0f) {
    if (rpm > upShiftRPM && currentGear < gears - 1) {
      ++currentGear;
      m_shiftTimer = gearShiftDelay;
    } else if (rpm < downShiftRPM && currentGear > 0) {
      --currentGear;
      m_shiftTimer = gearShiftDelay;
    }
  }
  // Reverse drops the gearbox to its first entry, so the next forward start begins there.
  if (direction < 0) currentGear = 0;
  // Lets the engine rev with the gas while the wheels hardly turn: with limits of 1000 and 7000,
  // full gas gives at least 2800 rpm. With the engine off this floor is 0.
  const float idleBlend = engineRunning ? minEngineRPM + (maxEngineRPM - minEngineRPM) * 0.3f * gas : 0.0f;
  engineRPM = std::clamp(std::max(rpm, idleBlend), engineRunning ? minEngineRPM : 0.0f, maxEngineRPM);

  // Drive torque: none with the engine off, above the controller's own top
  // speed, while shifting, or past the reverse limit.
  float throttle = direction > 0 ? gas : brake;
  if (!engineRunning || fuelInput <= 0.0f) throttle = 0.0f;
  if (direction > 0 && forwardSpeed > maxspeed) throttle = 0.0f;
  if (direction < 0 && -forwardSpeed > reverseMaxSpeed) throttle = 0.0f;
  // A shift leaves a fifth of the throttle, so the drive dips without breaking off.
  if (m_shiftTimer > 0.0f) throttle *= 0.2f;
  // A boost input below 1, including 0, does not weaken the engine.
  const float boost = std::max(1.0f, boostInput);
  // The torque is shared among the driven wheels, so adding driven wheels does not raise the
  // total. The minimum of 1 avoids dividing by 0 when there are none.
  const float wheelTorque = engineTorque * TorqueFactor(engineRPM) * ratio * finalDrive * throttle * boost *
                            float(direction) / float(std::max<std::size_t>(1, driven.size()));
  // Clears all four first, so a wheel outside the driven set does not keep an old torque.
  for (ke::WheelCollider* w : {fl, fr, rl, rr})
    if (w) w->motorTorque = 0.0f;
  for (ke::WheelCollider* w : driven) {
    ke::WheelHit hit;
    float t = wheelTorque;
    // Traction aid: a spinning wheel loses drive until it grips again.
    if (w->GetGroundHit(hit) && std::fabs(hit.forwardSlip) > tractionHelperSlip) t *= 0.3f;
    w->motorTorque = t;
  }

  // Brakes: the pedal against the motion, the hand brake on the rear pair.
  const float pedal = direction > 0 ? brake : gas;
  const float footBrake = pedal * brakeTorque;
  const float hand = std::clamp(handbrakeInput, 0.0f, 1.0f) * handbrakeTorque;
  if (fl) fl->brakeTorque = footBrake;
  if (fr) fr->brakeTorque = footBrake;
  if (rl) rl->brakeTorque = footBrake + hand;
  if (rr) rr->brakeTorque = footBrake + hand;
}

// With all wheels in the air nothing is applied. Otherwise the down force grows with the square of
// speed and with the number of wheels touching the ground.
void CarController::Stability(ke::Rigidbody* rb, float dt) {
  int grounded = 0;
  for (const auto* w : {&FrontLeftWheelCollider, &FrontRightWheelCollider, &RearLeftWheelCollider,
                        &RearRightWheelCollider})
    if (*w && (*w)->isGrounded()) ++grounded;
  if (grounded == 0) return;
  // Down force keeps the tyres loaded at speed.
  rb->AddForce(-transform->up() * downForce * speed * speed * float(grounded) / 4.0f);
  // Yaw aid: damp the part of the yaw rate the steering does not ask for.
  const glm::vec3 up = transform->up();
  const glm::vec3 w = rb->angularVelocity();
  const float yaw = glm::dot(w, up);
  const float v = glm::dot(rb->velocity(), transform->forward());
  const float lock = glm::radians(FrontLeftWheelCollider ? FrontLeftWheelCollider->steerAngle : 0.0f);
  const float wheelBase = 2.6f;
  // The yaw rate a car of this wheelbase has when its tyres follow the steering: 10 m/s with 10
  // degrees of lock gives about 0.68 rad/s.
  const float wanted = v * std::tan(lock) / wheelBase;
  const float excess = yaw - wanted;
  // Small differences are left alone, so the aid does not work against ordinary cornering.
  if (std::fabs(excess) < 0.05f) return;
  // The share removed is at most 1, so a correction cannot overshoot: a stability of 0.5 at a step
  // of 0.02 s takes away a tenth of the excess.
  const float cut = std::clamp(yawStability, 0.0f, 1.0f) * std::min(1.0f, dt * 10.0f);
  // Changes just the spin about the car's up axis; roll and pitch rates stay as they were.
  rb->SetAngularVelocity(w - up * excess * cut);
}

void CarController::EngineSounds(float dt) {
  ke::AudioSource* on = engineSoundOn.get();
  ke::AudioSource* off = engineSoundOff.get();
  ke::AudioSource* idle = engineSoundIdle.get();
  // The share of the gap closed per step: half at 0.01 s, all of it from 0.02 s up.
  const float glide = std::clamp(50.0f * dt, 0.0f, 1.0f);
  if (!engineRunning) {
    bool quiet = true;
    for (ke::AudioSource* s : {on, off, idle}) {
      if (!s) continue;
      s->pitch += (0.0f - s->pitch) * glide;
      if (s->pitch > 0.1f) quiet = false;
    }
    // The sources stop once each pitch has sunk to 0.1 or less, and the rest of the mixing is then
    // skipped.
    if (quiet) {
      for (ke::AudioSource* s : {on, off, idle})
        if (s && s->isPlaying()) s->Stop();
      return;
    }
  } else {
    for (ke::AudioSource* s : {on, off, idle})
      if (s && !s->isPlaying()) s->Play();
  }
  // The pitch is scaled to a fixed 7000 rpm, not to maxEngineRPM, so a car that revs lower does
  // not reach its highest pitch.
  const float rpmPitch =
      minEngineSoundPitch + (maxEngineSoundPitch - minEngineSoundPitch) * std::clamp(engineRPM / 7000.0f, 0.0f, 1.0f);
  const float gas = gasInput;
  if (on) {
    on->volume = std::clamp(gas, minEngineSoundVolume, maxEngineSoundVolume);
    // Below 97 % of the cap the pitch follows the engine and is remembered as the centre for the
    // wavering note.
    if (speed < 0.97f * maximumBrideSpeedCurrent) {
      on->pitch += (rpmPitch - on->pitch) * glide;
      lastStablePitch = on->pitch;
      lastStablePitchCount = 0.0f;
    } else {
      // At the cap the note wavers round its last pitch instead of climbing.
      lastStablePitchCount += dt;
      // The counter runs in seconds and serves as the sine's angle, so one waver lasts about 6.3
      // s. Wrapping it keeps the angle within one turn.
      if (lastStablePitchCount >= Config::TwoPi) lastStablePitchCount -= Config::TwoPi;
      on->pitch = lastStablePitch + 0.07f * CosSinFast::Sine(lastStablePitchCount);
    }
  }
  // This is the idle volume of the previous step, since idle is mixed last.
  const float idleVolume = idle ? idle->volume : 0.0f;
  if (off) {
    // The off-throttle loop fills what gas and idle leave: gas 0.3 and idle 0.2 give 0.5, within
    // the volume limits.
    off->volume = std::clamp(1.0f - gas - idleVolume, minEngineSoundVolume, maxEngineSoundVolume);
    off->pitch += (rpmPitch - off->pitch) * glide;
  }
  if (idle) {
    // Idle fades out linearly and is silent from half of maxEngineRPM: with 7000, it plays at half
    // volume at 1750.
    idle->volume =
        maxEngineSoundVolume * (1.0f - std::clamp(engineRPM / (0.5f * std::max(1.0f, maxEngineRPM)), 0.0f, 1.0f));
    idle->pitch += (rpmPitch - idle->pitch) * glide;
  }
}

}  // namespace kv
