// The helicopter's physics step. Forces are accelerations (mass-independent)
// except the yaw torque. In the air the body's pitch and roll are frozen and
// the tilt is written on the transform, so only yaw is physical.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/CosSinFast.h"
#include "game/core/Utils.h"
#include "game/player/ControlSettings.h"
#include "game/vehicles/HeliRotorController.h"
#include "game/vehicles/HelicopterPhysics.h"

namespace kv {

using namespace ke;
using ES = HelicopterPhysics::EngineStatusEnum;

namespace {

bool Zero(float x) { return std::fabs(x) < 1e-6f; }
// Zero counts as positive, so a descent begun from hAltitude 0 already gets the doubled rate in
// ManageInput.
float Sgn(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

// Toward 0 by a fixed step, stopping at 0: a residue left on alternate steps
// would make a hands-off hover creep upward.
float TowardZero(float v, float step) {
  if (v > 0.0f) return std::max(0.0f, v - step);
  if (v < 0.0f) return std::min(0.0f, v + step);
  return v;
}

// A response curve of the scene; without the settings object the curve is flat 1.
float Curve(AnimationCurve ControlSettings::*curve, float x) {
  ControlSettings* settings = Config::MyControlSetting.get();
  return settings ? (settings->*curve).Evaluate(x) : 1.0f;
}

}  // namespace

// The rotor slows by `step` and the engine is off once it stops (faster in
// the air than on the ground, as the callers' steps say).
void HelicopterPhysics::SpinDown(float step) {
  // From a speed of 9, the ground caller's 3 per second needs about 3 seconds, the airborne
  // caller's 7 about 1.3.
  SpeedEngine -= step;
  if (SpeedEngine < 0.0f) {
    EngineStatus = ES::Engine_OFF;
    SpeedEngine = 0.0f;
  }
}

// The starter brings the rotor up to idle; true on the frame it gets there.
bool HelicopterPhysics::SpinUp(float idle, float dt) {
  // Gains 5 per second, so an idle of 10 takes 2 seconds. Only the airborne caller uses the
  // result, to call SetProp(true).
  SpeedEngine += 5.0f * dt;
  if (SpeedEngine <= idle) return false;
  EngineStatus = ES::Engine_READY;
  SpeedEngine = idle;
  if (SoundPale) SoundPale->Play();
  return true;
}

// Input is smoothed first, then the speeds are measured, because the force methods read both. The
// rotor model and the speed cap come last.
void HelicopterPhysics::FixedUpdate() {
  Rigidbody* body = HelicopterRigid.get();
  if (IsCrashed || !body || body->isKinematic) return;
  const float dt = Time::fixedDeltaTime;
  // A jump-out with JumpDontCrash stays in normal flight, but an engine failure glides in either
  // case.
  if ((IsJumpingOut && !JumpDontCrash) || IsEngineFailure) {
    Glide(dt);
    return;
  }
  if (IsPaleContact && SparksEffects) SparksEffects->transform->SetPosition(paleContactPos);
  ManageInput(dt);

  const glm::vec3 v = body->velocity();
  SpeedAltitude = v.y;
  SpeedForward = glm::dot(v, transform->forward());
  // The factor 1.1 makes this reach 1 early: with a maximum of 50, at about 45.5. A maximum of
  // zero gives 1 instead of a division by zero.
  SpeedForward01 = FORWARD_MAXSPEED_CURRENT > 0.0f
                       ? std::min(1.1f * std::fabs(SpeedForward / FORWARD_MAXSPEED_CURRENT), 1.0f)
                       : 1.0f;
  SpeedTurn = body->angularVelocity().y;

  const float idle = IdlePower();
  if (IsOnGround) {
    // OnCollisionEnter compares Speed with CRASH_MAXSPEED, so a parked helicopter does not fail
    // that part of the test.
    Speed = Speed01 = 0.0f;
    switch (EngineStatus) {
      case ES::Engine_STOP:
        SpinDown(3.0f * dt);
        break;
      case ES::Engine_IDLEGROUND:
        if (SpeedEngine > idle) SpeedEngine = std::max(idle, SpeedEngine - 10.0f * dt);
        break;
      case ES::Engine_START:
        SpinUp(idle, dt);
        break;
      default:
        break;
    }
    body->AddRelativeForce(glm::vec3(0.0f, -baseGravity, 0.0f), ForceMode::Acceleration);
  } else {
    ShowPanel(GroundHit.distance > 10.0f ? 3 : 0);
    switch (EngineStatus) {
      case ES::Engine_STOP:
        SpinDown(7.0f * dt);
        break;
      case ES::Engine_START:
        if (SpinUp(idle, dt)) SetProp(true);
        break;
      // Climbs from idle at 3 per second and stops exactly at baseGravity: from 6 to 9 takes one
      // second.
      case ES::Engine_READY:
        SpeedEngine += 3.0f * dt;
        if (SpeedEngine >= baseGravity) {
          EngineStatus = ES::Engine_MAX;
          SpeedEngine = baseGravity;
        }
        break;
      default:
        break;
    }
    // A status below Engine_IDLEGROUND other than Engine_OFF gets neither lift nor the free-fall
    // push.
    if (int(EngineStatus) >= int(ES::Engine_IDLEGROUND))
      LiftProcess(dt);
    else if (EngineStatus == ES::Engine_OFF)
      FreeFall(dt);
    MoveProcess(dt);
    StrafeProcess();
    TiltProcess(dt);
    Speed = glm::length(body->velocity());
    Speed01 = FORWARD_MAXSPEED_CURRENT > 0.0f ? std::clamp(Speed / FORWARD_MAXSPEED_CURRENT, 0.0f, 1.0f) : 1.0f;
    if (Speed < CRASH_MAXSPEED) TurbulanceProcess(dt);
  }
  ModelProcess();

  const glm::vec3 after = body->velocity();
  const float sq = glm::dot(after, after);
  // Scales the whole vector, so the direction survives: 60 against a maximum of 50 is multiplied
  // by 50/60. FORWARD_MAXSPEED_SQUARE must stay the square of FORWARD_MAXSPEED_CURRENT, or the cap
  // would start at the wrong speed.
  if (sq > FORWARD_MAXSPEED_SQUARE) body->SetVelocity(after * (FORWARD_MAXSPEED_CURRENT / std::sqrt(sq)));
}

// Turns the raw force inputs into the smoothed hMove, hStrafe and hAltitude, which build up and
// fade at their own rates and stay within -1 to 1.
void HelicopterPhysics::ManageInput(float dt) {
  // Leaving the ground takes two steps: the first moves idle to Engine_READY, the next calls
  // statusGround(false). That call repeats while the input is held in Engine_READY, so it must
  // tolerate being made again.
  if (forceAltitude > 0.15f) {
    if (EngineStatus == ES::Engine_IDLEGROUND)
      EngineStatus = ES::Engine_READY;
    else if (EngineStatus == ES::Engine_READY)
      statusGround(false);
  }
  // The goal follows the helicopter while it climbs or drops, then freezes; LiftProcess pulls back
  // to that last height.
  if (!IsOnGround && (std::fabs(SpeedAltitude) > 4.0f || !Zero(forceAltitude)))
    goalHeight = transform->position().y + hAltitude;

  // Sizes are compared without sign. Going from 0.8 to an input of -0.5, hMove first decays below
  // 0.5 and only then is pushed through zero to the other side.
  if (Zero(forceForward) || IsOnGround || std::fabs(hMove) >= std::fabs(forceForward))
    hMove = TowardZero(hMove, FORWARD_INERTIE_ATT * dt);
  else
    hMove += dt * forceForward * FORWARD_INERTIE_ACC;
  if (Zero(forceStrafe) || IsOnGround || std::fabs(hStrafe) >= std::fabs(forceStrafe))
    hStrafe = TowardZero(hStrafe, STRAFE_INERTIE_ATT * dt);
  else
    hStrafe += dt * forceStrafe * STRAFE_INERTIE_ACC;

  if (!Zero(forceAltitude) && std::fabs(hAltitude) < std::fabs(forceAltitude)) {
    // Reversing between climb and descent builds up twice as fast until the sign has changed.
    const float reverse = Sgn(hAltitude) != Sgn(forceAltitude) ? 2.0f : 1.0f;
    hAltitude += dt * forceAltitude * ALTITUDE_INERTIE_ACC * reverse;
  } else {
    hAltitude = TowardZero(hAltitude, ALTITUDE_INERTIE_ATT * dt);
  }
  hMove = std::clamp(hMove, -1.0f, 1.0f);
  hStrafe = JumpDontCrash ? 0.0f : std::clamp(hStrafe, -1.0f, 1.0f);
  hAltitude = std::clamp(hAltitude, -1.0f, 1.0f);
}

void HelicopterPhysics::LiftProcess(float dt) {
  Rigidbody* body = HelicopterRigid.get();
  // Lift fades over the last unit below the limit: with a maximum of 10 it is full at 9, half at
  // 9.5 and gone at 10, whether rising or falling.
  const float fade = std::clamp(ALTITUDE_MAXSPEED - std::fabs(SpeedAltitude), 0.0f, 1.0f);
  // Forward speed strengthens the vertical push by up to 13, downward only when hAltitude is
  // negative.
  const float translational = (hAltitude < 0.0f ? -13.0f : 13.0f) * SpeedForward01;
  body->AddRelativeForce(glm::vec3(0.0f, fade * (ALTITUDE_ACC * hAltitude + SpeedEngine + translational), 0.0f),
                         ForceMode::Acceleration);
  glm::vec3 v = body->velocity();
  if (Zero(forceAltitude) && std::fabs(v.y) > 1.0f) {
    // Removes a share of the vertical speed; the clamp stops a long step from reversing it.
    v.y -= v.y * std::clamp(SimuleDragY * dt, 0.0f, 1.0f);
    body->SetVelocity(v);
  }
  // Acts as a spring while moving forward or turning: 2 units below goalHeight gives 6 upward.
  if (!Zero(forceForward) || !Zero(forceRight))
    body->AddRelativeForce(glm::vec3(0.0f, 3.0f * (goalHeight - transform->position().y), 0.0f),
                           ForceMode::Acceleration);
}

// The push starts near 7 and grows by 3 per second up to its limit, so two seconds from zero give
// 13. It acts along the world axis, so a tumbling body still falls straight down.
void HelicopterPhysics::FreeFall(float dt) {
  CountMaxFreefall = std::min(CountMaxFreefall + 3.0f * dt, ForceMaxFreefall);
  HelicopterRigid->AddForce(glm::vec3(0.0f, -(CountMaxFreefall + 7.0f), 0.0f), ForceMode::Acceleration);
}

void HelicopterPhysics::MoveProcess(float dt) {
  Rigidbody* body = HelicopterRigid.get();
  // Rewritten on every airborne step; the drag set by JumpOut and EngineFailure lasts because
  // Glide bypasses this method.
  body->drag = std::fabs(forceForward) < 0.3f ? 1.2f : 2.0f;
  if (Zero(forceRight))
    hTurn -= hTurn * std::clamp(TURN_INERTIE_ATT * dt, 0.0f, 1.0f);
  else
    hTurn = Utils::LerpFollowMaxStepFastSign(hTurn, forceRight, dt * TURN_INERTIE_ACC, 0.8f * TURN_INERTIE_ACCMAX);

  curForceForward += (std::fabs(forceForward) - curForceForward) * std::clamp(dt, 0.0f, 1.0f);
  const float k = Curve(&ControlSettings::HELICOPTER_TURNATMAXSPEED, curForceForward);
  const float r = Zero(MissionReduceTurn) ? 0.95f : MissionReduceTurn;
  const float turnRate = std::fabs(SpeedTurn);
  // The allowed yaw rate follows the stick, so no input means no torque. With a maximum of 2, half
  // stick, k of 1 and the default 0.95, torque stops at 0.95.
  if (turnRate < TURN_MAXSPEED * std::fabs(forceRight) * k * r) {
    // Torque fades over the last 7 percent of the range: at a maximum of 2, a rate of 1.93 leaves
    // half.
    const float room = std::clamp((TURN_MAXSPEED - turnRate) / (0.07f * TURN_MAXSPEED), 0.0f, 1.0f);
    // Turning torque is full in a hover and falls to 35 percent at speed.
    const float atSpeed = std::clamp(1.0f - SpeedForward01, 0.35f, 1.0f);
    body->AddRelativeTorque(glm::vec3(0.0f, body->mass * TURN_ACC * room * hTurn * atSpeed, 0.0f), ForceMode::Force);
  }

  if (forceForward > 0.1f) {
    const float target = FORWARD_ACC * forceForward;
    // Limits the change per step: at a dt of 0.02 and a curve value of 1, at most 3.2.
    const float maxStep =
        160.0f * dt * Curve(&ControlSettings::HELICOPTER_FORWARDSPEED, std::clamp(SpeedForward / 25.0f, 0.0f, 1.0f));
    FORWARD_ACC_CURRENT += std::clamp(target - FORWARD_ACC_CURRENT, -maxStep, maxStep);
  } else {
    FORWARD_ACC_CURRENT -= FORWARD_ACC_CURRENT * std::clamp(dt, 0.0f, 1.0f);
  }
  // Full climb lowers the forward limit by 5, while full descent gives -3 and so raises it by 3.
  const float climbCut = forceAltitude * (forceAltitude > 0.0f ? 5.0f : 3.0f);
  // The limit grows with the stick: at 0.2 and a maximum of 50 it is 35 before climbCut. At full
  // stick it exceeds the maximum, and the cap in FixedUpdate decides.
  if (SpeedForward > -std::fabs(forceForward) * BACKWARD_MAXSPEED &&
      SpeedForward < std::fabs(forceForward + 0.5f) * (FORWARD_MAXSPEED_CURRENT - climbCut)) {
    const glm::vec3 nose = transform->forward();
    const float acc = hMove * (forceForward > 0.0f ? FORWARD_ACC_CURRENT : STRAFE_ACC);
    // Dropping y keeps a tilted nose from turning forward thrust into lift or dive.
    body->AddForce(glm::vec3(nose.x, 0.0f, nose.z) * acc, ForceMode::Acceleration);
  }
}

void HelicopterPhysics::StrafeProcess() {
  Rigidbody* body = HelicopterRigid.get();
  const glm::vec3 right = transform->right();
  SpeedStrafe = glm::dot(body->velocity(), right);
  // The push shrinks to nothing over the last unit below STRAFE_MAXSPEED.
  const float room = std::clamp(STRAFE_MAXSPEED - std::fabs(SpeedStrafe), 0.0f, 1.0f);
  body->AddForce(glm::vec3(right.x, 0.0f, right.z) * (hStrafe * STRAFE_ACC * room), ForceMode::Acceleration);
}

void HelicopterPhysics::TiltProcess(float dt) {
  lastTiltTurn += (forceRight - lastTiltTurn) * std::clamp(10.0f * dt, 0.0f, 1.0f);
  const float r = Zero(MissionReduceTurn) ? 0.95f : MissionReduceTurn;
  // Strafe and turn add up, but together they cannot roll beyond TURN_TILT_ACC.
  const float roll =
      std::clamp((hStrafe * STRAFE_TILT_ACC + TURN_TILT_ACC * lastTiltTurn) * r, -TURN_TILT_ACC, TURN_TILT_ACC);
  hTilt.x += (roll - hTilt.x) * std::clamp(1.2f * TURN_TILT_ACCSPEED * dt, 0.0f, 1.0f);
  hTilt.y += (hMove * FORWARD_TILT_ACC - hTilt.y) * std::clamp(TURN_TILT_ACCSPEED * dt, 0.0f, 1.0f);
  // Yaw belongs to the physics body, so it is read back and rewritten unchanged; a stored value
  // would undo the turn.
  const float yaw = transform->localEulerAngles().y;
  transform->SetLocalEulerAngles(glm::vec3(hTilt.y + addTurbY, yaw, addTurbX - hTilt.x));
}

// Sums sines of unequal rates so the sway does not look like one regular swing. The tilt offsets
// are used by TiltProcess on the next step, since it runs before this method.
void HelicopterPhysics::TurbulanceProcess(float dt) {
  const float twoPi = Config::TwoPi;
  auto advance = [&](float& p, float rate) {
    p += rate * dt;
    // One subtraction is enough as long as a step advances less than a full turn.
    if (p > twoPi) p -= twoPi;
  };
  advance(countTurb1, 1.6f);
  advance(countTurb2, 2.7f);
  advance(countTurb3, 3.1f);
  const float s1 = CosSinFast::Sine(countTurb1), s2 = CosSinFast::Sine(countTurb2), s3 = CosSinFast::Sine(countTurb3);
  HelicopterRigid->AddForce(glm::vec3(0.0f, forceUp_turbulance * (s1 + s3), 0.0f), ForceMode::Acceleration);
  addTurbX = (s1 + s2) * forceTurn_turbulance;
  addTurbY = (s1 + s3) * forceTurn_turbulance;
}

void HelicopterPhysics::ModelProcess() {
  const float t = int(EngineStatus) < int(ES::Engine_IDLEGROUND) ? 0.0f : forceAltitude;
  SpeedPale = rotatePaleIdle + t * rotatePaleForce;
  // Until Engine_MAX the blades cannot outrun the engine, so they visibly spin up and down with
  // SpeedEngine.
  if (EngineStatus != ES::Engine_MAX)
    SpeedPale = std::min(SpeedPale, SpeedEngine * rotatePaleStart + (t > 0.0f ? t * rotatePaleForce : 0.0f));
  const float main = std::clamp(SpeedPale, 0.0f, 3000.0f);
  for (HeliRotorController* rotor : {MainRotorController.get(), MainRotorController2.get(), MainRotorOmbre.get()})
    if (rotor) rotor->SetRotarSpeed(main);
  if (SubRotorController) SubRotorController->SetRotarSpeed(std::clamp(rotatePale2Percent * SpeedPale, 0.0f, 3000.0f));
  if (SoundPale) SoundPale->pitch = std::clamp(0.2f * t + SpeedPale / rotatePaleIdle, 0.7f, 1.4f);
}

// Horizontal velocity is overwritten on every step, while the vertical part is kept for FreeFall
// to build on. JumpOutSpeed loses about 8 percent per second, from 20 to roughly 18.5 after one.
void HelicopterPhysics::Glide(float dt) {
  Rigidbody* body = HelicopterRigid.get();
  JumpOutSpeed -= JumpOutSpeed * std::clamp(0.08f * dt, 0.0f, 1.0f);
  const glm::vec3 v = body->velocity();
  body->SetVelocity(glm::vec3(ForwardJumpOut.x * JumpOutSpeed, v.y, ForwardJumpOut.z * JumpOutSpeed));
  FreeFall(dt);
  if (EngineStatus == ES::Engine_STOP && SpeedEngine > 0.0f) {
    SpeedEngine -= 7.0f * dt;
    if (SpeedEngine < 0.0f) {
      EngineStatus = ES::Engine_OFF;
      SpeedEngine = 0.0f;
    }
    // Runs even on the step that reaches zero, so the blades get that last value and stop.
    ModelProcess();
  }
}

}  // namespace kv
