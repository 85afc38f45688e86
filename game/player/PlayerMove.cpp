/*
 * Forwards each control value to the vehicle or officer it belongs to. A call first looks up its
 * target, then checks Config::Step, then shapes the value and passes it on. Targets are looked up
 * afresh on each call, so a vehicle swapped in the hub takes effect at once. Config::Step is
 * shared with the rest of the game and is written here when input starts play.
 */
#include "game/player/PlayerMove.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Registry.h"
#include "game/core/Config.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/player/ControlSettings.h"
#include "game/player/CtrlThrottle.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

namespace {

constexpr float kZeroTolerance = 1e-6f;

// These lookups give null when the hub or the vehicle is absent, and the operations below then do
// nothing.
ControlManager* Hub() { return Config::MyControl.get(); }
VehiclePhysics* Car() { return Hub() ? Hub()->MyCar.get() : nullptr; }
VehiclePhysics* Boat() { return Hub() ? Hub()->MyBoat.get() : nullptr; }
VehiclePhysics* Aircraft() { return Hub() ? Hub()->MyAircraft.get() : nullptr; }
VehiclePhysics* Heli() { return Hub() ? Hub()->MyHeli.get() : nullptr; }

}  // namespace

void PlayerMove::Reflect() {
  ke::Registry::Class<PlayerMove, ke::Component>("PlayerMove")
      .Field("myCameraMove", &PlayerMove::myCameraMove)
      .Field("isUsingNos", &PlayerMove::isUsingNos)
      .Method("CAR_Breaks", &PlayerMove::CAR_Breaks)
      .Method("AIRPLANE_Gears", &PlayerMove::AIRPLANE_Gears)
      .Method("AIRPLANE_Breaks", &PlayerMove::AIRPLANE_Breaks)
      .Method("AIRPLANE_Action", &PlayerMove::AIRPLANE_Action)
      .Method("HELICOPTER_Action", &PlayerMove::HELICOPTER_Action)
      .Method("CHAR_Paraglider", &PlayerMove::CHAR_Paraglider)
      .Method("CHAR_Jump", &PlayerMove::CHAR_Jump)
      .Method("ResetView", &PlayerMove::ResetView);
}

// The car is held by its brake from here until CAR_Forward starts play and releases it.
void PlayerMove::StartMe() {
  myCameraMove = Config::MyCamera;
  if (VehiclePhysics* car = Car()) car->InputBreak(true);
}

// At step 5 a force of 0.2 sets step 1 but returns false; the next call with 0.2 returns true.
// Since the step is shared, another axis called later in the same frame already acts. Callers test
// their target first, so input for a missing vehicle cannot start play.
bool PlayerMove::Gate(float force) {
  if (Config::Step == 1) return true;
  if (Config::Step == 5 && force != 0.0f) Config::Step = 1;
  return false;
}

bool PlayerMove::CameraStep() { return Config::Step == 1 || Config::Step == 5; }

// Takes a pointer to a member so that the curve is picked only after the settings are known to
// exist.
float PlayerMove::Shaped(ke::AnimationCurve ControlSettings::*curve, float x) {
  ControlSettings* settings = Config::MyControlSetting.get();
  return settings ? ControlSettings::Signed(settings->*curve, x) : x;
}

// Modes 0 and 2 use their own curves and ignore buttonScale. In the other modes a full press of 1
// gives 0.7 for a car and 1 for a boat.
float PlayerMove::Steer(float force, float buttonScale) {
  switch (ControlManager::EffectivePadMode()) {
    case 0:
      return Shaped(&ControlSettings::TURN_CURVE_TILT, force);
    case 2:
      return Shaped(&ControlSettings::TURN_CURVE_WHEEL, force);
    default:
      return force * buttonScale;
  }
}

void PlayerMove::CAR_Forward(float force) {
  VehiclePhysics* car = Car();
  if (!car) return;
  // Gate is not used here because starting play must also release the brake, and only on that one
  // call.
  if (Config::Step == 5 && force != 0.0f) {
    Config::Step = 1;
    car->InputBreak(false);
    return;
  }
  if (Config::Step != 1) return;
  // The throttle is all or nothing: 0.3 gives 1 and -0.2 gives -1. With nitro on, a force of 0
  // also gives 1, so the per-frame axis call does not cancel the drive that ApplyNos set.
  if (std::fabs(force) < kZeroTolerance && !isUsingNos)
    car->InputMotor(0.0f);
  else
    car->InputMotor(force < 0.0f ? -1.0f : 1.0f);
}

void PlayerMove::CAR_Turn(float force) {
  VehiclePhysics* car = Car();
  // Steering leaves step 5 alone, so turning the wheel before the start has no effect.
  if (!car || Config::Step != 1) return;
  car->InputSteer(Steer(force, kCarButtonTurn));
}

void PlayerMove::CAR_Breaks(bool nos) {
  if (!Car()) return;
  if (Config::Step == 5) {
    // Pressing starts play and acts at once; releasing still lets go of the
    // nitro so it cannot stay on across a restart.
    if (nos) Config::Step = 1;
    ApplyNos(nos);
    return;
  }
  // At steps other than 1 and 5 both press and release are ignored, and isUsingNos keeps its
  // value.
  if (Config::Step == 1) ApplyNos(nos);
}

// Acts only on a change, so repeated presses do not reach the car twice. Turning nitro off leaves
// the motor as it is; the next CAR_Forward at step 1 sets it.
void PlayerMove::ApplyNos(bool nos) {
  VehiclePhysics* car = Car();
  if (!car || nos == isUsingNos) return;
  isUsingNos = nos;
  car->InputNos(nos);
  if (nos) car->InputMotor(1.0f);
}

// Unlike the car, the boat receives the throttle unrounded: 0.3 stays 0.3.
void PlayerMove::BOAT_Forward(float force) {
  VehiclePhysics* boat = Boat();
  if (!boat || !Gate(force)) return;
  boat->InputMotor(force);
}

void PlayerMove::BOAT_Turn(float force) {
  VehiclePhysics* boat = Boat();
  if (!boat || Config::Step != 1) return;
  boat->InputSteer(Steer(force, 1.0f));
}

void PlayerMove::AIRPLANE_Pitch(float force) {
  VehiclePhysics* plane = Aircraft();
  if (!plane || !Gate(force)) return;
  plane->InputPitch(Shaped(&ControlSettings::AIRPLANE_PITCH_INPUT, force));
}

void PlayerMove::AIRPLANE_Roll(float force) {
  VehiclePhysics* plane = Aircraft();
  if (!plane || !Gate(force)) return;
  // Clamped before the curve is read: a force of 1.4 is looked up as 1, and the sign is put back
  // afterwards.
  plane->InputRoll(Shaped(&ControlSettings::AIRPLANE_ROLL_INPUT, std::clamp(force, -1.0f, 1.0f)));
}

void PlayerMove::AIRPLANE_Thrust(float force) {
  VehiclePhysics* plane = Aircraft();
  if (!plane || !Gate(force)) return;
  // Only forward thrust goes through the curve; negative values pass unchanged, so -0.5 stays
  // -0.5.
  if (force >= 0.0f) {
    ControlSettings* settings = Config::MyControlSetting.get();
    plane->InputThrust(settings ? settings->AIRPLANE_THRUST_INPUT.Evaluate(force) : force);
  } else {
    plane->InputThrust(force);
  }
  // Thrust in either direction frees the hand brake once it exceeds 0.01 and the engine is on;
  // smaller values leave it set.
  if (std::fabs(force) > 0.01f && plane->GetEngineOn()) plane->InputAutoHandBrake(false);
}

void PlayerMove::AIRPLANE_Gears(bool status) {
  if (VehiclePhysics* plane = Aircraft()) plane->GearOnOff(status);
}

void PlayerMove::AIRPLANE_Breaks(bool status) {
  if (VehiclePhysics* plane = Aircraft()) plane->BreaksOnOff(status);
  // Braking cuts the throttle.
  if (status && Hub())
    if (CtrlThrottle* throttle = Hub()->ctrlThrottle.get()) throttle->Reset();
}

void PlayerMove::AIRPLANE_Action(bool status) {
  if (VehiclePhysics* plane = Aircraft()) plane->InputAction(status);
}

void PlayerMove::HELICOPTER_Turn(float force) {
  VehiclePhysics* heli = Heli();
  if (!heli || !Gate(force)) return;
  heli->InputTurn(Shaped(&ControlSettings::HELICOPTER_TURN, force));
}

void PlayerMove::HELICOPTER_Forward(float force) {
  VehiclePhysics* heli = Heli();
  if (!heli || !Gate(force)) return;
  heli->InputForward(Shaped(&ControlSettings::HELICOPTER_FORWARD, force));
}

void PlayerMove::HELICOPTER_Strafe(float force) {
  VehiclePhysics* heli = Heli();
  if (!heli || !Gate(force)) return;
  heli->InputStrafe(Shaped(&ControlSettings::HELICOPTER_STRAFE, force));
}

// Thrust drives the helicopter's altitude input, and its negative side is shaped by the curve too,
// unlike the airplane's.
void PlayerMove::HELICOPTER_Thrust(float force) {
  VehiclePhysics* heli = Heli();
  if (!heli || !Gate(force)) return;
  heli->InputAltitude(Shaped(&ControlSettings::HELICOPTER_THRUST, force));
}

void PlayerMove::HELICOPTER_Action(bool status) {
  if (VehiclePhysics* heli = Heli()) heli->InputAction(status);
}

// The officer's forward axis is stored raw, without a response curve.
void PlayerMove::CHAR_Forward(float force) {
  Character* officer = Config::MyCharacter.get();
  if (!officer || !Gate(force)) return;
  officer->inputAxeY = force;
}

void PlayerMove::CHAR_Turn(float force) {
  Character* officer = Config::MyCharacter.get();
  if (!officer || !Gate(force)) return;
  officer->InputPadX(force);
}

void PlayerMove::CHAR_Paraglider(bool on) {
  if (Character* officer = Config::MyCharacter.get()) officer->InputParaglider(on);
}

// The button reports press and release; ignoring the release gives one jump request per press.
void PlayerMove::CHAR_Jump(bool on) {
  if (!on) return;
  if (Character* officer = Config::MyCharacter.get()) officer->InputJump();
}

// The flag follows the button, so the release at a permitted step clears it again.
void PlayerMove::ResetView(bool b) {
  if (!CameraStep()) return;
  // The camera may not have existed when StartMe ran, so an empty reference is fetched again here.
  if (!myCameraMove) myCameraMove = Config::MyCamera;
  if (CameraMove* cam = myCameraMove.get()) cam->isRetourAngleNormal = b;
}

void PlayerMove::RotateView(float x, float y) {
  if (!CameraStep()) return;
  if (!myCameraMove) myCameraMove = Config::MyCamera;
  if (CameraMove* cam = myCameraMove.get()) cam->setRotate(x, y, 0.0f);
}

}  // namespace kv
