#pragma once
// The vehicle side of every drivable car: four wheel colliders driven by an
// engine with a torque curve and an automatic gearbox, speed-sensitive
// steering, brakes, hand brake and a yaw/traction aid. On top of that the
// game needs a hard speed cap in km/h (the body's velocity is rescaled, not
// just starved of torque), a delayed engine start that a kill cancels, and an
// engine note that wavers instead of climbing at the cap.
// The car model (CarPhysics) or an AI driver (AICarController) writes the
// inputs; this class only turns them into wheel torques.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/time/Coroutine.h"

namespace ke {
class Rigidbody;
class WheelCollider;
}  // namespace ke

namespace kv {

class CarController : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;

  void StartEngine();
  void KillEngine();

  // Inputs and state the car model, the AI and missions use.
  bool canControl = true;
  bool engineRunning = false;
  float fuelInput = 0.0f;
  float speed = 0.0f;  // km/h, every physics step
  float maxspeed = 210.0f;
  float maximumBrideSpeedCurrent = 220.0f;
  float maximumBrideSpeedDefaultInit = 220.0f;
  float gasInput = 0.0f;
  float brakeInput = 0.0f;
  float steerInput = 0.0f;
  float handbrakeInput = 0.0f;
  float boostInput = 1.0f;
  bool useExhaustFlame = true;
  bool repairNow = false;
  bool forceStopEngine = false;
  float lastStablePitch = 0.0f;
  float lastStablePitchCount = 0.0f;
  int direction = 1;
  // Set by the AI driver on its car: canControl then leaves the inputs alone.
  bool AIController = false;

  // Wheels: the front pair steers, the rear pair carries the hand brake.
  ke::Ref<ke::WheelCollider> FrontLeftWheelCollider;
  ke::Ref<ke::WheelCollider> FrontRightWheelCollider;
  ke::Ref<ke::WheelCollider> RearLeftWheelCollider;
  ke::Ref<ke::WheelCollider> RearRightWheelCollider;
  enum class WheelTypeEnum : int { FWD = 0, RWD = 1, AWD = 2 };
  WheelTypeEnum _wheelTypeChoise = WheelTypeEnum::RWD;

  // Engine and gearbox.
  float engineTorque = 400.0f;      // N·m at the crank, at the curve's peak
  ke::AnimationCurve engineTorqueCurve;  // factor by rpm; empty = a built-in hump
  float minEngineRPM = 1000.0f;
  float maxEngineRPM = 7000.0f;
  float engineRPM = 0.0f;
  std::vector<float> gearRatios{3.3f, 2.2f, 1.6f, 1.2f, 0.95f, 0.78f};
  float finalDrive = 3.6f;
  float reverseRatio = 3.0f;
  float reverseMaxSpeed = 45.0f;  // km/h
  float upShiftRPM = 6000.0f;
  float downShiftRPM = 2800.0f;
  float gearShiftDelay = 0.25f;  // s without drive while shifting
  int currentGear = 0;

  // Brakes, steering and aids.
  float brakeTorque = 2500.0f;     // N·m per wheel at full brake
  float handbrakeTorque = 5000.0f; // N·m per rear wheel
  float steerAngle = 35.0f;        // degrees at standstill
  float highspeedsteerAngle = 8.0f;
  float highspeedsteerAngleAtspeed = 120.0f;  // km/h where the lock is smallest
  float tractionHelperSlip = 0.4f;  // forward slip above which drive torque is cut
  float yawStability = 0.5f;        // share of the yaw rate beyond the steering's that is damped per step
  float downForce = 0.03f;          // N per (km/h)² pressing the car down
  glm::vec3 COM{0.0f, 0.4f, 0.0f};  // centre of mass, low so the box body does not roll over

  // Engine sounds.
  ke::Ref<ke::AudioSource> engineSoundOn;
  ke::Ref<ke::AudioSource> engineSoundOff;
  ke::Ref<ke::AudioSource> engineSoundIdle;
  ke::AudioClipPtr engineStartClip;
  float minEngineSoundPitch = 0.75f;
  float maxEngineSoundPitch = 1.75f;
  float minEngineSoundVolume = 0.05f;
  float maxEngineSoundVolume = 0.85f;

  // The steering angle for the current speed.
  float SteerAngleAt(float kmh) const;
  float TorqueFactor(float rpm) const;
  ke::Rigidbody* body() const { return m_body; }

 private:
  ke::Coroutine StartEngineDelayed();
  void HoldWithoutControl();
  void ApplySpeedCap(ke::Rigidbody* rb);
  void Drive(float dt, float forwardSpeed);
  void Stability(ke::Rigidbody* rb, float dt);
  void EngineSounds(float dt);

  ke::Rigidbody* m_body = nullptr;
  float m_shiftTimer = 0.0f;
  bool m_startPending = false;
};

}  // namespace kv
