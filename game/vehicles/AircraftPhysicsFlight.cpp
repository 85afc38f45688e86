// The airplane's physics step. The flight is arcade: in the air gravity is
// cancelled and replaced by explicit vertical accelerations, and the speed is
// held by caps rather than by a balance of thrust and drag. Runs once per
// physics step for the controlled airplane only (a parked one is disabled).
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/ParticleSystemExtension.h"
#include "game/core/Utils.h"
#include "game/vehicles/AircraftPhysics.h"

namespace kv {

using namespace ke;

namespace {

// Zero counts as positive, so wings exactly level take the right-hand branch of the sign and never
// yield a factor of 0.
float Sgn(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

// The tolerance is relative, so against 0 it accepts little but 0 itself: 0.001 against 0 gives a
// tolerance of 1e-9 and fails. The denormal floor keeps the strict comparison true when both
// values are 0.
bool Approximately(float a, float b) {
  const float tol =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(a - b) < tol;
}

// Bank or pitch from Euler degrees (0..360) into (-180, 180].
float Signed(float degrees) { return Utils::ShortestAngle(0.0f, degrees); }

// Returns the degrees to add in this step, not the new angle. Going from 350 to 10 with a divisor
// of 20 gives 20 / 20 = 1 degree, then the limit applies. A goal of about 0 halves that limit, so
// levelling out is capped lower than banking or pitching away.
float AttitudeStep(float current, float goal, float divisor, float maxStep) {
  const float d = Utils::ShortestAngle(current, goal);
  if (std::fabs(d) < 0.001f) return 0.0f;
  const float limit = std::fabs(goal) < 0.01f ? 0.5f * maxStep : maxStep;
  return std::clamp(d / divisor, -limit, limit);
}

// The command moves 5 % of the way to the goal, at most maxStep per step.
float FollowCommand(float cmd, float goal, float maxStep) {
  if (Approximately(goal, cmd)) return cmd;
  return cmd + std::clamp((goal - cmd) * 0.05f, -maxStep, maxStep);
}

}  // namespace

// The thrust call comes first in each state because it refreshes Speed and Speed01, which the
// handling and flight models feed to their curves. Status is read once per step, so a change made
// inside a branch selects its new branch on the next step.
void AircraftPhysics::FixedUpdate() {
  Rigidbody* body = thisRigidbody.get();
  if (IsCrashed && body && !body->isKinematic) {
    // The wreck flies no more, but its speed still reads true (the heads-up
    // speed comes down as it stops).
    Speed = glm::length(body->velocity());
    Speed01 = THRUST_MAXSPEED_REALMAX > 0.0f ? std::clamp(Speed / THRUST_MAXSPEED_REALMAX, 0.0f, 1.0f) : 0.0f;
    return;
  }
  if (IsCrashed || !body || body->isKinematic || !IsControlledAircraft()) return;
  const float dt = Time::fixedDeltaTime;
  switch (Status) {
    case StatusEnum::Ground:
      GroundThrust(dt);
      GroundHandling(dt, false);
      break;
    case StatusEnum::Water:
      GroundThrust(dt);
      GroundHandling(dt, true);
      break;
    case StatusEnum::Fly:
      AirThrust(dt);
      if (EasyPitch)
        EasyModel(dt);
      else
        HardModel(dt);
      // The touchdown check follows the model, so the step's attitude and forces are already
      // requested when it lands or crashes the airplane.
      CheckLanding();
      break;
  }
}

// currentThrustCmd is shared by the ground and air states, so a takeoff carries on from the thrust
// already built up.
void AircraftPhysics::FollowThrust(float target, float dt) {
  currentThrustCmd = Utils::LerpFollowMaxStepFastSign(currentThrustCmd, target, 3.0f * dt, THRUST_GOAL_ACC);
}

void AircraftPhysics::GroundThrust(float dt) {
  Rigidbody& body = *thisRigidbody;
  // Thrust itself is cleared, not a copy, because the wheel torque further down reads it again.
  if (DisableThrust || !GetEngineOn()) Thrust = 0.0f;

  // The automatic hand brake outranks the pedal and aims at 15 times its drag. The drag then
  // closes the share dt of the gap each step, 2 % for a step of 0.02 s, so braking builds up
  // gradually.
  const float dragGoal = AutoHandBrake ? GROUND_BREAK_DRAG * 15.0f : (Breaks ? GROUND_BREAK_DRAG : GROUND_DRAG);
  currentDrag += (dragGoal - currentDrag) * std::clamp(dt, 0.0f, 1.0f);
  body.drag = currentDrag;

  // Forward thrust is shaped by the curve; zero and reverse thrust pass through unchanged.
  FollowThrust(Thrust > 0.0f ? GROUND_THRUST_CURVE.Evaluate(Thrust) : Thrust, dt);
  THRUST_MAXSPEED_CURRENT =
      currentThrustCmd >= 0.0f ? currentThrustCmd * THRUST_MAXSPEED_REALMAX : -THRUST_MAXSPEED_BACK;

  const glm::vec3 v = body.velocity();
  Speed = glm::length(v);
  Speed01 = THRUST_MAXSPEED_REALMAX > 0.0f ? std::clamp(Speed / THRUST_MAXSPEED_REALMAX, 0.0f, 1.0f) : 0.0f;

  const glm::vec3 nose = transform->forward();
  // Standing still counts as forward, because the dot product is then 0.
  const bool forward = glm::dot(v, nose) >= 0.0f;
  // Over the limit, the velocity is scaled back and no thrust is added in that step: 75 against a
  // limit of 60 is multiplied by 0.8. Rolling backwards has its own limit. Speed keeps the value
  // measured before the cut.
  if (forward && Speed > THRUST_MAXSPEED_REALMAX)
    body.SetVelocity(v * (THRUST_MAXSPEED_REALMAX / Speed));
  else if (!forward && Speed > THRUST_MAXSPEED_BACK)
    body.SetVelocity(v * (THRUST_MAXSPEED_BACK / Speed));
  else
    body.AddForce(nose * (GROUND_THRUST_FORCE * currentThrustCmd), ForceMode::Acceleration);

  for (const Ref<WheelCollider>& w : AllWheel)
    if (w) w->motorTorque = Thrust;

  if (Config::PlayerControl == Config::PlayerControlEnum::Airplane) {
    if (Speed <= 4.0f) {
      ShowPanel(2);
      // Braking at 4 or less latches the automatic hand brake, which raises the drag goal from the
      // next step on. Nothing in this function releases it.
      if (Breaks) AutoHandBrake = true;
    } else {
      ShowPanel(0);
    }
  }
}

// The axis is the airplane's right in world space, so the turn is multiplied on the left of the
// current rotation. Normalizing keeps rounding errors from building up in the quaternion.
void AircraftPhysics::RotateAboutRight(float degrees) {
  if (degrees == 0.0f) return;
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), transform->right());
  thisRigidbody->MoveRotation(glm::normalize(turn * transform->rotation()));
}

void AircraftPhysics::GroundHandling(float, bool water) {
  WheelCollider* nose = FrontWheel.get();
  if (nose) nose->steerAngle = Roll * GROUND_TURN_MAX * GROUND_TURN_CURVE.Evaluate(Speed01);

  if (!water) {
    if (AudioSource* wheel = myAudioWheel.get()) {
      // Rolling backwards or having no nose wheel gives 0 and silence. At 242 rpm r is 0.5, hence
      // volume 0.4 and pitch 0.85.
      const float r = std::clamp((nose ? nose->rpm() : 0.0f) / 484.0f, 0.0f, 1.0f);
      wheel->volume = 0.8f * r;
      wheel->pitch = 0.7f + 0.3f * r;
    }
  } else {
    const float s = std::clamp(Speed01, 0.0f, 1.0f);
    for (const Ref<ParticleSystem>& ps : WaterRLR) {
      if (!ps) continue;
      // Below 5 % of top speed there is no spray. Above that the rate is held at 25 or more, so a
      // Speed01 of 0.2 gives 25 rather than 10, and 0.8 gives 40.
      ParticleSystemExtension::SetEmissionRate(ps.get(),
                                               Speed01 < 0.05f ? 0.0f : std::clamp(50.0f * Speed01, 25.0f, 50.0f));
      glm::vec3 e = ps->transform->localEulerAngles();
      e.x = -35.0f * s;
      ps->transform->SetLocalEulerAngles(e);
    }
    if (AudioSource* sound = myAudioWater.get()) {
      sound->volume = s;
      sound->pitch = 0.8f + 0.7f * s;
    }
  }

  currentPitchAbs = transform->eulerAngles().x;
  float correction;
  // Negative Pitch raises the nose. While the pull is held at takeoff speed the goal moves by 0.1
  // degree per step and reaches -10 after 100 steps. Each step turns a fifth of the remaining
  // angle: goal -5 from level gives -1 degree.
  if (Speed >= GROUND_TAKEOFF_SPEED && currentGroundWait <= 0.0f && Pitch <= -0.2f && !DisableFly) {
    takeoffPitch = std::clamp(takeoffPitch + 0.01f, 0.0f, 1.0f);
    goalPitch = -10.0f * takeoffPitch;
    correction = Utils::ShortestAngle(currentPitchAbs, goalPitch) / 5.0f;
  } else {
    // Releasing the pull or losing speed restarts the ramp from 0. The nose is levelled by a
    // fifteenth of its angle per step, or by a fifth while currentGroundWait still runs.
    takeoffPitch = 0.0f;
    correction = Utils::ShortestAngle(currentPitchAbs, 0.0f) / (currentGroundWait <= 0.0f ? 15.0f : 5.0f);
  }

  // Flight begins when the nose wheel leaves the ground, so an airplane without a FrontWheel stays
  // in its ground or water state.
  if (Speed > GROUND_TAKEOFF_SPEED && nose && !nose->isGrounded() && currentGroundWait <= 0.0f && !DisableFly)
    SwitchFly();

  RotateAboutRight(correction);

  // Seeds the commands that HardModel eases, so its first step in the air starts from the present
  // stick position and not from values left by an earlier flight.
  if (!EasyPitch) {
    currentPitchCmd = Pitch;
    currentRollCmd = Roll;
  }
}

void AircraftPhysics::AirThrust(float dt) {
  Rigidbody& body = *thisRigidbody;
  float target = Thrust;
  if (DisableThrust || !GetEngineOn() || Thrust < 0.0f) Thrust = target = 0.0f;
  FollowThrust(target, dt);
  // Lifts a reverse command left over from the ground to 0.
  currentThrustCmd = std::clamp(currentThrustCmd, 0.0f, 1.0f);

  // The cap follows the throttle, plus a share for climbing or diving that ClimbFactor left in the
  // previous step, and does not sink below a fixed fraction of top speed.
  THRUST_MAXSPEED_CURRENT = std::max(THRUST_MAXSPEED_REALMAX * currentThrustCmd + DELTASPEED_ASCENSION * COEF_ASCENSION,
                                     THRUST_MAXSPEED_REALMAX * THRUST_MINAIR_RATIOSPEED);
  const glm::vec3 v = body.velocity();
  Speed = glm::length(v);
  Speed01 = THRUST_MAXSPEED_REALMAX > 0.0f ? std::clamp(Speed / THRUST_MAXSPEED_REALMAX, 0.0f, 1.0f) : 0.0f;

  // The push is the full THRUST_FORCE whatever the throttle says; the throttle acts through the
  // cap, which trims the velocity right after.
  body.AddForce(transform->forward() * THRUST_FORCE, ForceMode::Acceleration);
  if (Speed > THRUST_MAXSPEED_CURRENT && Speed > 0.0f) body.SetVelocity(v * (THRUST_MAXSPEED_CURRENT / Speed));
}

void AircraftPhysics::WindSound() {
  AudioSource* wind = myAudioWind.get();
  if (!wind) return;
  // Roll counts in both directions but Pitch only when positive. Pitch 0.5 with Roll 0.8 gives w =
  // 0.4, so volume 0.9 and pitch 1.32.
  const float w = 0.5f * std::max(Pitch, std::fabs(Roll));
  wind->volume = 0.5f + w;
  wind->pitch = 1.0f + 0.8f * w;
}

// The curve is read at the pitch angle divided by fullPitch: 40 degrees against 80 reads it at
// 0.5. Nose down or level keeps the curve's sign, nose up negates it, so a positive curve raises
// AirThrust's next cap in a dive and lowers it in a climb.
void AircraftPhysics::ClimbFactor(float fullPitch) {
  const float a = Utils::ShortestAngle(transform->eulerAngles().x, 0.0f);
  const float v = COEF_ASCENSION_CURVE.Evaluate(std::fabs(a / fullPitch));
  COEF_ASCENSION = a <= 0.0f ? v : -v;
}

// The stick sets a target attitude here, and the airplane returns to level when it is released.
// Vertical motion comes from explicit accelerations along gravityDown: the stick's share fades
// with the control curve, the stall's share does not.
void AircraftPhysics::EasyModel(float) {
  Rigidbody& body = *thisRigidbody;
  WindSound();
  if (body.useGravity) body.AddForce(-Physics::gravity, ForceMode::Acceleration);
  const float control = ALLCONTROL_SPEED_CURVE.Evaluate(Speed01);
  body.AddForce(gravityDown * (Pitch * PITCH_EZ_FORCE_SUP * control * 1.5f), ForceMode::Acceleration);
  const float stall = THRUST_DECROCHE_CURVE.Evaluate(Speed01);
  body.AddForce(gravityDown * (TRHUST_FORCE_DECROCHE * stall), ForceMode::Acceleration);

  const glm::vec3 e = transform->eulerAngles();
  currentPitchAbs = e.x;
  currentRollAbs = e.z;
  const float bank = Utils::ShortestAngle(currentRollAbs, 0.0f);
  if (!GetEngineOn()) Pitch = std::max(Pitch, -0.65f);

  // Positive is nose down. With level wings and a centred stick, a stall value of 0.1 alone asks
  // for 16 degrees down.
  goalPitch = -std::fabs(bank) * TURN_DECROCHE / ROLL_EZ_MAX + 160.0f * stall + PITCH_EZ_MAX * Pitch * control;
  goalRoll = -ROLL_EZ_MAX * Roll * control;
  currentPitchAbs += AttitudeStep(e.x, goalPitch, PITCH_EZ_SPEED, PITCH_EZ_ATT);
  currentRollAbs += AttitudeStep(e.z, goalRoll, ROLL_EZ_SPEED, ROLL_EZ_ATT);

  // The torque turns the heading, while the rotation below keeps the current yaw e.y and replaces
  // just pitch and bank.
  body.AddRelativeTorque(glm::vec3(0.0f, TURN_EZ_FORCE * Roll, 0.0f), ForceMode::Acceleration);
  body.MoveRotation(EulerToQuat({currentPitchAbs, e.y, currentRollAbs}));
  ClimbFactor(PITCH_EZ_MAX);
}

// The stick sets turning rates here, not a target attitude, so a released stick leaves the pitch
// where it is. Every angle below is in degrees per physics step.
void AircraftPhysics::HardModel(float) {
  Rigidbody& body = *thisRigidbody;
  WindSound();
  if (body.useGravity) body.AddForce(-Physics::gravity, ForceMode::Acceleration);
  const float stall = THRUST_DECROCHE_CURVE.Evaluate(Speed01);
  body.AddForce(gravityDown * (TRHUST_FORCE_DECROCHE * stall), ForceMode::Acceleration);

  const float b = Signed(transform->eulerAngles().z);
  const float f = std::fabs(b);
  const bool noRoll = Approximately(Roll, 0.0f);

  goalPitch = Pitch;
  currentPitchCmd = FollowCommand(currentPitchCmd, goalPitch, PITCH_HD_GOAL_ACC);
  goalRoll = Roll;
  currentRollCmd = FollowCommand(currentRollCmd, goalRoll, ROLL_HD_GOAL_ACC);

  float level = 0.0f;
  if (EasyRoll && noRoll) {
    // Without roll input the wings settle to the nearer of upright and inverted: bank 30 moves
    // toward 0 by 0.6 degree, bank 100 toward 180 by 1.6, both before the control factor.
    const float d = f <= 90.0f ? Utils::ShortestAngle(b, 0.0f) : Utils::ShortestAngle(b, 180.0f);
    level = std::fabs(d) < 0.001f ? 0.0f : d / 50.0f;
  }

  float g = 0.0f;
  const float rollAbs = std::min(std::fabs(Roll), 1.0f);
  // Banking turns the heading. The effect peaks at 40 degrees of bank and is 0 at 0 and from 80
  // on: b = 20 without roll input gives -0.5 * 0.3 = -0.15. Inverted, the sign flips and the peak
  // sits at 140.
  if (f < 90.0f) {
    const float k = noRoll ? 0.3f : 1.1f - 0.8f * rollAbs;
    g = -Sgn(b) * (1.0f - std::min(1.0f, std::fabs(Utils::ShortestAngle(b, Sgn(b) * 40.0f)) / 40.0f)) * std::clamp(k, 0.0f, 1.0f);
  } else if (f > 90.0f) {
    const float k = noRoll ? 0.25f : 0.65f - 0.4f * rollAbs;
    g = Sgn(b) * (1.0f - std::min(1.0f, std::fabs(Utils::ShortestAngle(b, Sgn(b) * 140.0f)) / 40.0f)) * k;
  }
  // Near knife edge the nose yaws: 0 at 35 and 145 degrees of bank, strongest at 90 with a size of
  // 0.25.
  const float h = (f > 35.0f && f < 145.0f)
                      ? -0.25f * Sgn(b) * (1.0f - std::min(1.0f, std::fabs(Utils::ShortestAngle(b, Sgn(b) * 90.0f)) / 55.0f))
                      : 0.0f;
  const float i =
      f > 150.0f ? -0.15f * (1.0f - std::min(1.0f, std::fabs(Utils::ShortestAngle(b, Sgn(b) * 180.0f)) / 45.0f)) : 0.0f;
  // The pitch axis belongs to the airplane, so the sign flips when inverted to keep a stall
  // pulling the nose toward the ground.
  const float p = f > 90.0f ? -8.0f * stall : 8.0f * stall;

  const float control = ALLCONTROL_SPEED_CURVE.Evaluate(Speed01);
  // The bank and stall terms stand outside the control factor, so they still act when low speed
  // takes the stick's authority away.
  const float pitchDeg = currentPitchCmd * PITCH_HD_SPEED * PITCH_HD_BYSPEED_CURVE.Evaluate(Speed01) * control +
                         (i + p) * TURN_HD_FORCE_DECROCHE;
  const float rollDeg = (level - currentRollCmd * ROLL_HD_SPEED) * control;
  const float yawDeg = h * TURN_HD_FORCE_DECROCHE;
  const float turnDeg = TURN_HD_SPEED * g;

  const glm::quat P = glm::angleAxis(glm::radians(pitchDeg), transform->right());
  const glm::quat R = glm::angleAxis(glm::radians(rollDeg), transform->forward());
  const glm::quat Y = glm::angleAxis(glm::radians(yawDeg), transform->up());
  const glm::quat W = glm::angleAxis(glm::radians(turnDeg), glm::vec3(0.0f, 1.0f, 0.0f));
  // The rightmost factor acts first: heading about the world's up, then yaw, roll and pitch. All
  // axes were read before the turn, so none of them follows the others within a step.
  body.MoveRotation(glm::normalize(P * R * Y * W * transform->rotation()));
  ClimbFactor(80.0f);
}

}  // namespace kv
