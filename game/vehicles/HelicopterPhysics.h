#pragma once
// The helicopter model: an arcade flight on a rigid body. Smoothed inputs
// become accelerations each physics step (lift with altitude hold, thrust,
// strafe, yaw torque); the tilt is set on the transform directly. Its code
// sits in three files:
//   HelicopterPhysics.cpp          data, creation, engine, take-over and give-up, ground state
//   HelicopterPhysicsFlight.cpp    the physics step: input smoothing, lift, move, tilt, rotors
//   HelicopterPhysicsContacts.cpp  contacts, landing test, crashes, water, jump-out, engine failure
//
// Hand-over: the body turns kinematic only in "DisableAllDelayed" (2.5 s after
// control is given up, or at once when created parked).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Event.h"
#include "game/vehicles/Engine.h"
#include "game/vehicles/VehiclePhysics.h"

namespace ke {
class Collider;
class Rigidbody;
class Transform;
class Terrain;
}  // namespace ke

namespace kv {

class HeliRotorController;
class Ombre;

class HelicopterPhysics : public VehiclePhysics {
 public:
  static void Reflect();

  enum class EngineStatusEnum : int {
    Engine_OFF = -3,
    Engine_STOP = -2,
    Engine_IDLEGROUND = -1,
    Engine_START = 1,
    Engine_READY = 2,
    Engine_MAX = 3,
  };

  // Mission handlers of the action button; a copied helicopter starts with none.
  struct OnActionBT : ke::Event<bool> {
    OnActionBT() = default;
    OnActionBT(const OnActionBT&) {}
    OnActionBT& operator=(const OnActionBT&) { return *this; }
  };

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const ke::Collision& collision) override;
  void OnCollisionStay(const ke::Collision& collision) override;
  void OnCollisionExit(const ke::Collision& collision) override;
  void OnTriggerEnter(ke::Collider* other) override;

  // VehiclePhysics.
  bool GetEngineOn() override { return int(EngineStatus) >= int(EngineStatusEnum::Engine_IDLEGROUND); }
  void SetMaxSpeedInit() override { SetMaxSpeed(FORWARD_MAXSPEED); }
  void SetMaxSpeed(float v) override;
  void StopAll() override;
  void InputChangeControl(bool isActive) override;
  void InputResetSoft() override;
  void InputThrust(float f) override { forceAltitude = f; }
  // The input router hands the collective over under this name.
  void InputAltitude(float f) override { forceAltitude = f; }
  void InputStrafe(float f) override { forceStrafe = f; }
  void InputForward(float f) override { forceForward = f + tempestForward; }
  void InputTurn(float f) override { forceRight = f + tempestRight; }
  void InputAction(bool on) override;
  void InputResetSoftTurn();

  void StartEngine(bool on);
  void SetProp(bool fast);
  void statusGround(bool onGround);
  void DisableAllDelayed();
  void ActiveGetInCarCollider(bool yes);
  void JumpOut();
  void EngineFailure();
  void FailedWater(ke::Collider* water);
  void FailedCrash(float force);
  void OnClickCrash(float i) { FailedCrash(i); }
  void Restart();
  // Height above the ground probe's hit (the altimeter's and the missions' height).
  float HeightAboveGround() const { return GroundHit.distance - 1.0f; }

  float ALTITUDE_ACC = 30.0f;
  float FORWARD_ACC = 80.0f;
  float TURN_ACC = 10.0f;
  float STRAFE_ACC = 30.0f;
  float FORWARD_TILT_ACC = 16.0f;
  float TURN_TILT_ACC = 30.0f;
  float TURN_TILT_ACCSPEED = 1.4f;
  float STRAFE_TILT_ACC = 15.0f;
  float SimuleDragY = 0.5f;
  float ForceMaxFreefall = 15.0f;
  float FORWARD_MAXSPEED = 70.0f;
  float ALTITUDE_MAXSPEED = 30.0f;
  float TURN_MAXSPEED = 0.66f;
  float STRAFE_MAXSPEED = 14.0f;
  float BACKWARD_MAXSPEED = 14.0f;
  float CRASH_LAND_MAXSPEED = 13.0f;
  float CRASH_MAXSPEED = 25.0f;
  float FORWARD_INERTIE_ACC = 1.2f, TURN_INERTIE_ACC = 3.0f, TURN_INERTIE_ACCMAX = 0.6f, STRAFE_INERTIE_ACC = 3.0f,
        ALTITUDE_INERTIE_ACC = 1.0f;
  float FORWARD_INERTIE_ATT = 1.5f, TURN_INERTIE_ATT = 3.0f, STRAFE_INERTIE_ATT = 3.0f, ALTITUDE_INERTIE_ATT = 3.0f;
  float SpeedForward = 0.0f;
  float SpeedForward01 = 0.0f;
  float SpeedTurn = 0.0f;
  float SpeedStrafe = 0.0f;
  float SpeedAltitude = 0.0f;
  float SpeedEngine = 0.0f;
  float SpeedPale = 0.0f;
  float FORWARD_MAXSPEED_CURRENT = 70.0f;
  float FORWARD_ACC_CURRENT = 0.0f;
  bool IsOnGround = true;
  EngineStatusEnum EngineStatus = EngineStatusEnum::Engine_OFF;
  bool CanCrash = true;
  bool IsEngineFailure = false;
  bool IsPaleContact = false;
  bool IsJumpingOut = false;
  float MissionReduceTurn = 0.0f;
  ke::Ref<ke::Transform> JumpDirection;
  bool JumpDontCrash = false;
  float forceAltitude = 0.0f, forceForward = 0.0f, forceStrafe = 0.0f, forceRight = 0.0f;
  float tempestRight = 0.0f, tempestForward = 0.0f;
  float rotatePaleStart = 73.0f;
  float rotatePaleIdle = 1100.0f;
  float rotatePaleForce = 400.0f;
  float rotatePale2Percent = 2.0f;
  float forceUp_turbulance = 0.6f;
  float forceTurn_turbulance = 0.5f;
  float StatusEngineIdlePercent = 0.5f;
  ke::Ref<ke::AudioSource> SoundPale, SoundStartEngine, SoundStopEngine, SoundGroundHit;
  ke::Ref<HeliRotorController> MainRotorController, MainRotorController2, SubRotorController, MainRotorOmbre;
  ke::Ref<ke::Transform> CenterMass;
  // Sparks of blade or body contact (class "SparksEffect").
  ke::Ref<ke::GameObject> SparksEffects;
  ke::Ref<ke::Transform> Pale1ColForSparks;
  ke::Ref<ke::GameObject> PropSlow, PropFast, PropSlow2, PropFast2;
  ke::Ref<ke::Transform> LadderPos;
  ke::Ref<ke::GameObject> WatterSplash;
  // Lights (class "LightsManager") and break-up effect (class "ExplodeAll").
  ke::Ref<ke::GameObject> thisLights;
  ke::Ref<ke::GameObject> ExplodeAircraft;
  float maxParticleSmoke = 65.0f;
  float maxTimeToStart = 2.0f;
  std::vector<EngineParticleSystem> ParticleSmoke;
  ke::Ref<ke::Rigidbody> HelicopterRigid;
  ke::Transform* HelicopterTransform = nullptr;
  float hStrafe = 0.0f, hAltitude = 0.0f, hMove = 0.0f, hTurn = 0.0f;
  glm::vec2 hTilt{0.0f};
  float goalHeight = 0.0f;
  float baseGravity = 14.0f;
  float countTurb1 = 0.0f, countTurb2 = 0.0f, countTurb3 = 0.0f;
  float addTurbY = 0.0f, addTurbX = 0.0f;
  float initAngularDrag = 0.05f;
  float FORWARD_MAXSPEED_SQUARE = 4900.0f;
  glm::vec3 paleContactPos{0.0f};
  std::vector<ke::Ref<ke::Collider>> colCharacterInterractiveCar;
  ke::Terrain* terrain = nullptr;
  float JumpOutSpeed = 0.0f;
  ke::Ref<Ombre> thisOmbre;
  float CountMaxFreefall = 0.0f;
  float countSoundGround = 0.0f;
  OnActionBT onActionBT;
  glm::vec3 ForwardJumpOut{0.0f, 0.0f, 1.0f};
  float curForceForward = 0.0f;
  float lastTiltTurn = 0.0f;

 private:
  float IdlePower() const { return baseGravity * StatusEngineIdlePercent; }
  void SetRotorsEnabled(bool on);
  void SmokeFade(bool in);
  void SmokeOff();
  void SparksOn(bool on);
  void ShowPanel(int panel);
  void FreezeTilt(bool frozen);
  void LoseRun(float force, const std::string& reason);
  // Flight (HelicopterPhysicsFlight.cpp).
  void ManageInput(float dt);
  void SpinDown(float step);
  bool SpinUp(float idle, float dt);
  void LiftProcess(float dt);
  void FreeFall(float dt);
  void MoveProcess(float dt);
  void StrafeProcess();
  void TiltProcess(float dt);
  void TurbulanceProcess(float dt);
  void ModelProcess();
  void Glide(float dt);
  // Contacts (HelicopterPhysicsContacts.cpp).
  void LandingTest(const ke::Collision& collision);
  void PaleContact(const ke::Collision& collision, bool entry);
};

}  // namespace kv
