// The officer's physics step (walking, free fall, paraglider, status
// changes by vertical speed) and his contact rules (landing, fatal falls,
// water, trains).
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/Utils.h"
#include "game/player/AnimatorMovement.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/ControlSettings.h"

namespace kv {

using S = Character::StatusEnum;

namespace {

constexpr int kWaterLayer = 4;

// Covers the fraction k of the way to target. Callers clamp k to 0..1, since a larger value would
// overshoot.
float Toward(float v, float target, float k) { return v + k * (target - v); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Moves by a fixed amount, unlike Toward, and returns the target itself once it is within reach,
// so the value does not swing around it.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Forward speed aimed at in the air for a forward input y.
float AirTargetSpeed(float y, const glm::vec2& fwd, const glm::vec2& back) {
  // The full forward speed fwd.y is reached at half input: with fwd (10, 30), y = 0.25 gives 20
  // and y = 0.5 gives 30. Between -0.1 and 0 the result stays at fwd.x.
  if (y >= -0.1f) return fwd.x + std::clamp(2.0f * y, 0.0f, 1.0f) * (fwd.y - fwd.x);
  // Here back.x is the speed at full backward input and back.y the one near neutral; y = -0.5
  // gives the middle of the two.
  return back.y + Clamp01(-y) * (back.x - back.y);
}

ke::GameObject* OtherObject(const ke::Collision& c) {
  if (c.collider && c.collider->gameObject) return c.collider->gameObject;
  return c.gameObject;
}

// Only the first contact is judged, and a collision without contacts does not count as ground.
bool FirstNormalUp(const ke::Collision& c) { return !c.contacts.empty() && Utils::isHorizontale(c.contacts[0].normal); }

}  // namespace

void Character::Update() {
  // A key press is reported for one frame, while UpdateMe runs on the fixed step. The latch holds
  // it until the next step, so a press between two steps is not lost.
  if (ke::Input::GetKeyDown(ke::KeyCode::Space)) m_jumpKeyLatched = true;
}

void Character::FixedUpdate() { UpdateMe(ke::Time::fixedDeltaTime); }

// The order matters: the step for the current status writes the velocity, then the animator gets
// its values, then the speeds are measured, and only then do they decide a status change. A
// latched jump comes last and so acts on the new status.
void Character::UpdateMe(float dt) {
  ke::Rigidbody* rb = Body();
  switch (Status) {
    case S::Ground:
    case S::Jumping:
      if (canControl)
        InputStep(dt);
      else if (followPhysics)
        GuidedWalkStep(dt);
      if (followPhysics && rb) {
        const glm::vec3 f = transform->forward();
        const float s = directionMagnitude * CharacterSpeed;
        const glm::vec3 v = rb->velocity();
        // Only the horizontal part is replaced. The vertical speed is kept, so gravity and jumps
        // go on working while he walks.
        rb->SetVelocity(glm::vec3(f.x * s, v.y, f.z * s));
      }
      break;
    case S::Fall:
      FallStep(dt);
      break;
    case S::Paraglider:
      ParagliderStep(dt);
      break;
    // FallLight and Dead come here: nothing steers them, and the body keeps whatever velocity it
    // has.
    default:
      break;
  }

  PushAnimatorValues(dt);
  if (AnimatorMovement* follow = animatorMovement.get()) follow->SetPositionRotation();

  const glm::vec3 v = rb ? rb->velocity() : glm::vec3(0.0f);
  // Speed is smoothed, closing 8% of the gap in a step of 0.02 s. SpeedAltitude and SpeedForward
  // stay raw, so the falling limits below react without delay.
  Speed = Toward(Speed, glm::length(v), Clamp01(4.0f * dt));
  SpeedAltitude = v.y;
  SpeedForward = glm::dot(v, transform->forward());

  // For one second after TimeGrounded a downward speed is ignored, so the bounce of a landing does
  // not count as a new fall.
  if (Status == S::Ground && SpeedAltitude < LimitSpeedToFallLight && ke::Time::time - TimeGrounded > 1.0f)
    SetStatus(S::FallLight);
  // Tested after the line above, so a steep drop can go from Ground through FallLight to Fall
  // within one step.
  if ((Status == S::Jumping || Status == S::FallLight) && SpeedAltitude < LimitSpeedToFall) SetStatus(S::Fall);

  if (m_jumpKeyLatched) {
    m_jumpKeyLatched = false;
    InputJump();
  }
}

// Turns the pad into an angle relative to the camera, eases the current angle towards it and
// derives the heading and the walking strength. The x of directionFromPad is forward input and z
// is sideways input, reduced to 0.8.
void Character::InputStep(float dt) {
  directionFromPad = glm::vec3(inputAxeY, 0.0f, 0.8f * inputAxeX);
  isMove = true;
  const float m = glm::length(directionFromPad);
  if (m > 0.01f) {
    float angle = 0.0f;
    if (m >= 1e-15f) angle = glm::degrees(std::acos(std::clamp(directionFromPad.x / m, -1.0f, 1.0f)));
    if (directionFromPad.z < 0.0f) angle = -angle;
    // Sideways input alone gives acos(0) = 90 degrees, signed by z. Straight back gives 180, held
    // at 160.
    goalAngle = std::clamp(angle, -160.0f, 160.0f);
    CameraMove* cam = Config::MyCamera.get();
    glm::vec3 camForward = cam ? cam->transform->forward() : glm::vec3(0.0f, 0.0f, 1.0f);
    camForward.y = 0.0f;
    // Uses the angle from before this step's change, scaled by 0.8: a current angle of 90 aims 72
    // degrees off the camera's direction.
    goalHorizontalForward = glm::angleAxis(glm::radians(0.8f * currentAngle), glm::vec3(0, 1, 0)) * camForward;
  } else {
    // The goal heading is left alone, so he keeps facing the same way when the pad is released.
    goalAngle = 0.0f;
  }
  // At most 500 degrees per second, which is 10 degrees in a step of 0.02 s.
  currentAngle = MoveTowards(currentAngle, goalAngle, 500.0f * dt);
  // In a jump he turns at 40% of the ground rate.
  const float f = Status == S::Jumping ? 0.4f : 1.0f;
  horizontalForward += (goalHorizontalForward - horizontalForward) * Clamp01(speedAngleLerp * dt * f);
  directionMagnitude = std::min(m, 0.75f);
  if (ControlSettings* settings = Config::MyControlSetting.get())
    directionMagnitude =
        std::min(directionMagnitude, settings->SPEED_ATTENUATION_TURN.Evaluate(std::fabs(currentAngle)));
}

// Steers at moveTarget with a constant strength of 0.4 and does not test for arrival, so whoever
// began the walk must end it. Rate 0, or no interaction component, means facing the target at
// once.
void Character::GuidedWalkStep(float dt) {
  directionMagnitude = 0.4f;
  isMove = true;
  goalHorizontalForward = moveTarget - transform->position();
  const CharacterInteraction* seat = interaction.get();
  const float rate = seat ? seat->haveToSmoothRotate : 0.0f;
  if (rate != 0.0f)
    horizontalForward += (goalHorizontalForward - horizontalForward) * Clamp01(rate * dt);
  else
    horizontalForward = goalHorizontalForward;
}

// Heading adds up with sideways input, while roll and pitch ease towards values set by the input
// and so return to level on release. Forward speed follows the pitch input; vertical speed is left
// to gravity and drag.
void Character::FallStep(float dt) {
  FallRotation.y += GLIDER_SPEED_TURN * inputAxeX * dt * 0.8f;
  const float k = Clamp01(1.5f * dt);
  FallRotation.z = Toward(FallRotation.z, -GLIDER_ANGLE_ROLL * inputAxeX, k);
  FallRotation.x = Toward(FallRotation.x,
                          std::clamp(GLIDER_ANGLE_PITCH.y * inputAxeY, GLIDER_ANGLE_PITCH.x, GLIDER_ANGLE_PITCH.y), k);
  transform->SetEulerAngles(FallRotation);
  const float target = AirTargetSpeed(inputAxeY, GLIDER_FALLMAXSPEED_FWD, GLIDER_FALLMAXSPEED_BACK);
  FallSpeedfwd = Toward(FallSpeedfwd, target, Clamp01(0.5f * dt));
  if (ke::Rigidbody* rb = Body()) {
    const glm::vec3 f = transform->forward();
    rb->SetVelocity(glm::vec3(f.x * FallSpeedfwd, rb->velocity().y, f.z * FallSpeedfwd));
    const glm::vec2 c = GLIDER_FALLMAXSPEED_FALLDRAG_CURRENT;
    // Forward input shifts the drag from c.x to c.y; backward input leaves it at c.x.
    rb->drag = c.x + Clamp01(inputAxeY) * (c.y - c.x);
  }
  SetWindPitch(0.9f + 0.5f * Clamp01(FallRotation.x / GLIDER_ANGLE_PITCH.y));
}

void Character::ParagliderStep(float dt) {
  FallRotation.y += GLIDER_SPEED_TURN * inputAxeX * dt * 0.8f;
  const float k = Clamp01(0.5f * dt);
  FallRotation.x = Toward(FallRotation.x, 15.0f * inputAxeY, k);
  FallRotation.z = Toward(FallRotation.z, -GLIDER_ANGLE_ROLL * inputAxeX, k);
  const glm::vec3 pivot = ParagliderPivot ? ParagliderPivot->position() : transform->position();
  // RotateAround is relative, so each turn applies only the change since the last step.
  // LastFallRotation must be stored right after the three turns, or the same change would be
  // applied again.
  transform->RotateAround(pivot, transform->right(), FallRotation.x - LastFallRotation.x);
  transform->RotateAround(pivot, transform->forward(), FallRotation.z - LastFallRotation.z);
  transform->RotateAround(pivot, glm::vec3(0, 1, 0), FallRotation.y - LastFallRotation.y);
  LastFallRotation = FallRotation;
  const float target = AirTargetSpeed(inputAxeY, GLIDER_MAXSPEED_FWD, GLIDER_MAXSPEED_BACK);
  FallSpeedfwd = Toward(FallSpeedfwd, target, Clamp01(0.3f * dt));
  if (ke::Rigidbody* rb = Body()) {
    const glm::vec3 f = transform->forward();
    rb->SetVelocity(glm::vec3(f.x * FallSpeedfwd, rb->velocity().y, f.z * FallSpeedfwd));
  }
  SetWindPitch(0.7f + 0.5f * Clamp01(FallRotation.x / 15.0f));
}

void Character::PushAnimatorValues(float dt) {
  ke::Animator* a = animator.get();
  if (!a) return;
  if (dt > 0.0f)
    a->SetFloat("Vertical", directionMagnitude, speedSpeedLerp, dt);
  else
    a->SetFloat("Vertical", directionMagnitude);
  a->SetBool("IsMove", isMove);
}

void Character::Land() {
  Trigger("GetGround");
  SetStatus(S::Ground);
  JumpSound("PlayJumpEnd");
}

void Character::OnCollisionEnter(const ke::Collision& c) {
  if (Status == S::Dead) return;
  ke::GameObject* other = OtherObject(c);
  if (!other) return;
  // Water and trains are checked before the status, so they act in every status except Dead.
  if (other->layer == kWaterLayer) {
    FailedWater();
    return;
  }
  if (other->CompareTag("Train") || (c.gameObject && c.gameObject->CompareTag("Train"))) {
    Die("You have take a train...");
    return;
  }
  switch (Status) {
    case S::Fall:
    case S::Jumping:
    case S::FallLight:
      // SpeedAltitude was measured in the last step, before the impact slowed him. Only Fall can
      // be fatal, through that speed or through more than 2 s of falling; Jumping and FallLight
      // end in a landing.
      if (Status == S::Fall && (SpeedAltitude < LimitSpeedToFallDeath || ke::Time::time - TimeFalling > 2.0f))
        Die("You have fallen...");
      else
        Land();
      break;
    case S::Paraglider:
      // Touching a wall does not end the flight. The status is set directly, without the trigger
      // and sound of Land.
      if (FirstNormalUp(c)) SetStatus(S::Ground);
      break;
    default:
      break;
  }
}

void Character::OnCollisionStay(const ke::Collision& c) {
  if (Status == S::Dead || !FirstNormalUp(c)) return;
  // Catches landings where contact was already there and no new OnCollisionEnter comes. A jump
  // must be over a second old, otherwise the ground he is leaving would end it at once.
  if (Status == S::FallLight || (Status == S::Jumping && ke::Time::time - TimeJumping > 1.0f)) Land();
}

void Character::OnTriggerEnter(ke::Collider* other) {
  if (Status == S::Dead || !other || !other->gameObject) return;
  if (other->gameObject->layer == kWaterLayer) FailedWater();
}

}  // namespace kv
