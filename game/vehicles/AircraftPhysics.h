#pragma once
// The airplane model. Its code sits in four files along the class's seams:
//   AircraftPhysics.cpp          data, creation, take-over and give-up, the three states
//   AircraftPhysicsControls.cpp  player controls, gear, jump-out, per-frame animation and sounds
//   AircraftPhysicsFlight.cpp    the physics step: thrust, ground and water handling, both air models
//   AircraftPhysicsLanding.cpp   touchdown check, collisions, crash and drowning
//
// Hand-over contract: the body turns kinematic in one place only, the delayed
// "DisableAllDelayed" (1.5 s after control is given up, or at once when the
// airplane is created parked); taking control makes it dynamic again. The
// physics step runs for the airplane the control hub holds as its aircraft,
// never for a parked one (its component is disabled).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/scene/Event.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/vehicles/VehiclePhysics.h"

namespace ke {
class Animator;
class Collider;
class ParticleSystem;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace ke

namespace kv {

class AntiRollBar;
class Engine;
class Ombre;

class AircraftPhysics : public VehiclePhysics {
 public:
  static void Reflect();

  enum class StatusEnum : int { Ground = 0, Fly = 1, Water = 2 };

  // Handlers of the mission action button (pressed or released). Copying an
  // airplane starts it with no handlers.
  struct OnActionBT : ke::Event<bool> {
    OnActionBT() = default;
    OnActionBT(const OnActionBT&) {}
    OnActionBT& operator=(const OnActionBT&) { return *this; }
  };

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const ke::Collision& collision) override;

  // VehiclePhysics.
  bool GetEngineOn() override;
  void SetMaxSpeedInit() override;
  void SetMaxSpeed(float speed) override;
  void StopAll() override;
  void InputChangeControl(bool isActive) override;
  void InputResetSoft() override;
  void InputPitch(float pitch) override { Pitch = pitch; }
  void InputRoll(float roll) override { Roll = roll; }
  void InputThrust(float thrust) override { Thrust = thrust; }
  void InputAutoHandBrake(bool on) override { AutoHandBrake = on; }
  void GearOnOff(bool status) override;
  void BreaksOnOff(bool status) override { Breaks = status; }
  void InputAction(bool on) override;

  void SetHasWaterLanding();
  void ActiveGetInCarCollider(bool yes);
  void DisableAllDelayed();
  void JumpOut();
  void SetFastProp(bool yes);
  void Restart();
  void CrashGearOffOnGround();

  void SwitchGround(bool start);
  void SwitchFly();
  void SwitchWater();

  StatusEnum StatusInit = StatusEnum::Ground;
  bool EasyPitch = true;
  bool EasyRoll = true;
  bool InitEngineOn = true;
  bool DisableFly = false;
  bool DisableThrust = false;
  bool hasAnimGear = true;
  bool hasWaterLanding = true;
  float Thrust = 0.0f;
  float Pitch = 0.0f;
  float Roll = 0.0f;
  bool Breaks = false;
  bool AutoHandBrake = false;
  float THRUST_MAXSPEED_REALMAX = 0.0f;
  float THRUST_MAXSPEED_CURRENT = 0.0f;
  float currentThrustCmd = 0.0f;
  StatusEnum Status = StatusEnum::Ground;
  bool IsJumpingOut = false;
  float COEF_ASCENSION = 0.0f;
  std::vector<ke::Ref<ke::GameObject>> allDestructibleGears;
  float THRUST_MAXSPEED = 26.0f;
  float THRUST_MAXSPEED_BACK = 5.0f;
  float THRUST_GOAL_ACC = 0.006f;
  float THRUST_FORCE = 50.0f;
  float GROUND_THRUST_FORCE = 10.0f;
  float THRUST_MINAIR_RATIOSPEED = 0.53f;
  float TRHUST_FORCE_DECROCHE = 20.0f;
  ke::AnimationCurve THRUST_DECROCHE_CURVE;
  ke::AnimationCurve ALLCONTROL_SPEED_CURVE;
  ke::AnimationCurve GROUND_THRUST_CURVE;
  float SPEEDPOURCENT_ASCENSION = 0.0f;
  ke::AnimationCurve COEF_ASCENSION_CURVE;
  float colisionSpeedFwd = 0.0f;
  float colisionSpeedDown = 0.0f;
  float GROUND_TAKEOFF_RATIOSPEED = 0.7f;
  float GROUND_LAND_RATIOSPEEDFWD_BEFORECRASH = 0.9f;
  float GROUND_LAND_RATIOSPEEDDOWN_BEFORECRASH = 0.25f;
  float GROUND_RATIOSPEED_BEFORECRASH = 0.5f;
  float GROUND_WAIT_TAKEOFF = 1.5f;
  float FLY_WAIT_CRASH = 1.0f;
  float AIR_DRAG = 1.4f;
  float GROUND_DRAG = 0.2f;
  float GROUND_BREAK_DRAG = 1.2f;
  float PITCH_EZ_SPEED = 50.0f;
  float PITCH_EZ_MAX = 25.0f;
  float PITCH_EZ_ATT = 1.0f;
  float PITCH_EZ_FORCE_SUP = 1.0f;
  float PITCH_HD_SPEED = 0.6f;
  float PITCH_HD_GOAL_ACC = 0.3f;
  ke::AnimationCurve PITCH_HD_BYSPEED_CURVE;
  float ROLL_EZ_SPEED = 30.0f;
  float ROLL_EZ_MAX = 30.0f;
  float ROLL_EZ_ATT = 0.8f;
  float ROLL_HD_SPEED = 1.3f;
  float ROLL_HD_GOAL_ACC = 0.3f;
  float TURN_EZ_FORCE = 1200.0f;
  float TURN_DECROCHE = 6.0f;
  float TURN_HD_SPEED = 0.5f;
  float TURN_HD_FORCE_DECROCHE = 0.5f;
  float GROUND_TURN_MAX = 17.0f;
  bool GearON = true;
  ke::AnimationCurve GROUND_TURN_CURVE;
  ke::Ref<ke::WheelCollider> FrontWheel;
  float GROUND_ANTIBAR = 5000.0f;
  ke::Ref<Engine> MyEngine;
  ke::Ref<ke::AudioSource> AudioStartProp, AudioLoopProp;
  ke::Ref<ke::AudioSource> myAudioWind, myAudioGear, myAudioWater, myAudioWheel, myAudioBrake, myAudioGrounding;
  ke::Ref<ke::Transform> TrailerEffect;
  ke::Ref<ke::Transform> TrailerAutonome;
  bool bTrailerAile = false;
  // The water-splash effect object (shown when the airplane crashes into water).
  ke::Ref<ke::GameObject> WatterSplash;
  ke::Ref<ke::Animator> AnimGear;
  ke::Ref<ke::Transform> WaterEffect;
  ke::Ref<ke::Transform> ModeleRollL, ModeleRollR, ModeleRollL2, ModeleRollR2;
  ke::Ref<ke::Transform> ModelePitchL, ModelePitchR;
  int inversePitch = 1;
  ke::Ref<ke::Transform> ModeleRudder, ModeleRudder2, ModeleRudder3;
  ke::Ref<ke::Transform> ModeleWheelF;
  ke::Ref<ke::Transform> ModeleHelice, ModeleHelice2, ModeleHelice3, ModeleHelice4;
  ke::Ref<ke::Transform> ModeleHeliceFast, ModeleHeliceFast2;
  float MODELE_MAXANGLE = 30.0f;
  // Object carrying the break-up effects (class "ExplodeAll").
  ke::Ref<ke::GameObject> ExplodeAircraft;
  ke::Ref<ke::Transform> COM;
  ke::Ref<ke::Rigidbody> thisRigidbody;
  // Object carrying the airplane's lights (class "LightsManager").
  ke::Ref<ke::GameObject> thisLights;
  std::vector<ke::Ref<ke::WheelCollider>> AllWheel;
  bool FixHorizontalAngle = false;
  float HorizontalAngle = -10.0f;
  ke::Ref<ke::Transform> MainModel;
  float GROUND_TAKEOFF_SPEED = 0.0f;
  float GROUND_LAND_SPEEDFWD_BEFORECRASH = 0.0f;
  float GROUND_LAND_SPEEDDOWN_BEFORECRASH = 0.0f;
  float DELTASPEED_ASCENSION = 0.0f;
  float GROUND_SPEED_BEFORECRASH = 0.0f;
  ke::Transform* thisTransform = nullptr;
  ke::Ref<Ombre> thisOmbre;
  glm::vec3 gravityDown{0.0f, -5.0f, 0.0f};
  ke::Ref<AntiRollBar> myAntiRoll;
  float currentGroundWait = 0.0f;
  float currentFlyWait = 0.0f;
  float goalPitch = 0.0f;
  float goalRoll = 0.0f;
  float currentPitchAbs = 0.0f;
  float currentRollAbs = 0.0f;
  float currentPitchCmd = 0.0f;
  float currentRollCmd = 0.0f;
  float takeoffPitch = 0.0f;
  bool fastProp = false;
  bool audioOnceBrake = false;
  std::vector<ke::Ref<ke::ParticleSystem>> WaterRLR;
  ke::WheelFrictionCurve forwardFrictionCurve_WATER, sideFrictionCurve_WATER;
  ke::WheelFrictionCurve forwardFrictionCurve_GROUND, sideFrictionCurve_GROUND;
  float mainTransformYrot = 0.0f;
  std::vector<ke::Ref<ke::Collider>> colCharacterInterractiveCar;
  float JumpOutSpeed = 0.0f;
  float CountMaxFreefall = 0.0f;
  OnActionBT onActionBT;
  float currentDrag = 0.0f;


 private:
  // Set-up and states (AircraftPhysics.cpp).
  bool IsControlledAircraft() const;
  void SetTurbulence(bool on);
  void SetWheelFriction(const ke::WheelFrictionCurve& fwd, const ke::WheelFrictionCurve& side);
  void SprayEmission(bool on, float rate = 0.0f);
  void ShowPanel(int panel);
  void SetComponentsEnabled(bool on);
  // Per-frame animation (AircraftPhysicsControls.cpp).
  void AnimateSurfaces(float frame);
  void AnimatePropellers(float frame);
  void AnimateMainModel();
  // Physics step (AircraftPhysicsFlight.cpp).
  void GroundThrust(float dt);
  void GroundHandling(float dt, bool water);
  void AirThrust(float dt);
  void EasyModel(float dt);
  void HardModel(float dt);
  void FollowThrust(float target, float dt);
  void RotateAboutRight(float degrees);
  void ClimbFactor(float fullPitch);
  void WindSound();
  // Landing and crashes (AircraftPhysicsLanding.cpp).
  void CheckLanding();
  void FailedCrash(float forceCrashVitesse);
  void FailedWater(ke::Collider* other);
  void LoseRun(const std::string& reason);
};

}  // namespace kv
