#pragma once
// The player's car: turns the player's inputs into CarController inputs,
// keeps the speed cap (normal, nitro, mission), runs the nitro gauge, fuel,
// the speed trail and the water spray, shows the get-out button by speed,
// rates impacts into damage and crashes the car in water.
//
// Hand-over contract as for every vehicle: the body turns kinematic only in
// the delayed "DisableAllDelayed" (1.5 s after control is given up, or at
// creation); taking control makes it dynamic again.
#include <glm/glm.hpp>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/vehicles/VehiclePhysics.h"

namespace ke {
class Collider;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace ke

namespace kv {

class CarController;
class Ombre;

class CarPhysics : public VehiclePhysics {
 public:
  static void Reflect();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const ke::Collision& collision) override;

  // VehiclePhysics.
  void SetMaxSpeedInit() override;
  void SetMaxSpeed(float v) override;
  void StopAll() override;
  void StartAll() override;
  void InputChangeControl(bool isActive) override;
  void InputReset() override;
  void StartAfterLoadingMission() override;
  void InputMotor(float force) override;
  void InputSteer(float force) override;
  void InputBreak(bool on) override { handbrakeInput(on ? 1.0f : 0.0f); }
  void InputNos(bool nos) override;

  float InputGetSteer() const { return currentSteer; }
  void SetNosSpeed(bool yes);
  void InputStartEngine(bool start);
  void AddInertie(bool yes);
  void SetDefaultMaxspeed() { SetMaxSpeedInit(); }
  void SetCustomMaxspeed(float v) { SetMaxSpeed(v); }
  float GetRealMaxspeed() const;
  void SetRealMaxspeed(float v);

  void DisableAllDelayed();
  void ActiveGetInCarCollider(bool yes);
  void NewCarDamage(float intensity);
  void FailedWater();
  void FailedDamage();
  void Explode(bool playsound);
  void ResetAndRepare();
  void ResetPhysics();
  bool isDoorLeftDestroyed() const;
  void ForceSiren(bool yes);
  void StopWaterEffect();

  // This car is the one the control hub drives.
  bool IsControlled() const;

  ke::Ref<ke::Transform> DoorLeft;
  ke::Ref<ke::Transform> SteerModel;
  ke::Ref<ke::GameObject> LittleExplosionEffect;
  std::vector<ke::Ref<ke::ParticleSystem>> waterWheels;
  ke::Ref<ke::AudioSource> myAudioWater;
  std::string heliSplash;  // template created where the car hits the water
  float goalMaxSpeed = 0.0f;
  float maximumBrideSpeed = 0.0f;
  float Nos = 1.0f;
  float WaitUntilNextDestruct = 0.0f;
  float goalSteer = 0.0f;
  ke::Ref<CarController> thisController;
  bool wantToUseNos = false;
  float currentSteer = 0.0f;
  float TimeBwt2Destruct = 2.0f;
  float DamageIntensity = 0.05f;
  float FuelDecrease = 0.0001f;
  ke::Ref<ke::ParticleSystem> SpeedTrail;
  bool isSpeedTrailActive = false;
  static constexpr float COEF_BOOST_SPEED = 1.35f;
  static constexpr float SPEED_REACH_BOOSTSPEED = 0.5f;
  glm::vec3 rotationSteer{0.0f};
  float SpeedUseNos = 0.3f;
  float SpeedRecoveryNos = 0.3f;
  Config::GroundEnum onSurface = Config::GroundEnum::None;
  glm::vec3 currentVel{0.0f};
  glm::vec3 currentVelAngle{0.0f};

 private:
  void handbrakeInput(float v);
  void Crash(bool water);
  void RateImpact(const ke::Collision& collision);
  void WaterEffects();
  void ShowNos();

  ke::Rigidbody* thisRigidbody = nullptr;
  Ombre* thisOmbre = nullptr;
  std::vector<ke::Collider*> colCharacterInterractiveCar;
};

}  // namespace kv
