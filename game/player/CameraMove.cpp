// Chase camera. Order per physics step: orbit return, look point (with the
// focus glide), distance and height easing, back-direction easing, heading
// follow, pitch follow, chase position, obstruction cast, placement, shake.
// Easing factors are per physics step, as the tuning values expect.
#include "game/player/CameraMove.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"
#include "game/core/CosSinFast.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/AircraftPhysics.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

namespace {

// Degrees per radian: dividing by it gives radians, multiplying gives degrees.
constexpr float kDeg = 57.29578f;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Clamp that, like the tuning expects, tests the lower bound first.
float ClampLoHi(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// The tolerance grows with the values and has a small absolute floor, so ChaseStep can stop easing
// near its goal. Around 11 it is about 0.000011.
bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

float LerpAngle(float a, float b, float t) {
  float d = std::fmod(b - a, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return a + d * Clamp01(t);
}

// Critically damped approach of `current` to `goal`, speed capped at maxSpeed.
glm::vec3 SmoothDamp(const glm::vec3& current, glm::vec3 goal, glm::vec3& vel, float smoothTime, float maxSpeed,
                     float dt) {
  // The floor keeps omega finite when the smooth time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  glm::vec3 change = current - goal;
  const glm::vec3 original = goal;
  const float maxChange = maxSpeed * smoothTime;
  const float len = glm::length(change);
  // Shortening the gap is what caps the speed. At 140 degrees per second and 0.3 s, an offset of
  // 110 is handled as one of 42, and the goal is moved to match until the overshoot test restores
  // the real one.
  if (len > maxChange && len > 0.0f) change *= maxChange / len;
  goal = current - change;
  const glm::vec3 temp = (vel + omega * change) * dt;
  vel = (vel - omega * temp) * e;
  glm::vec3 out = goal + (change + temp) * e;
  // A positive dot product means the step went past the goal, so the value lands on it and the
  // velocity becomes zero instead of swinging back.
  if (glm::dot(original - current, out - original) > 0.0f) {
    out = original;
    vel = (out - original) / dt;
  }
  return out;
}

// Spherical interpolation of two points seen from the origin: direction turns,
// length is interpolated linearly.
glm::vec3 SlerpVec(const glm::vec3& a, const glm::vec3& b, float t) {
  t = Clamp01(t);
  const float la = glm::length(a), lb = glm::length(b);
  // A point at the origin has no direction to turn, so the blend is a straight line.
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const glm::vec3 na = a / la, nb = b / lb;
  const float c = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
  const float angle = std::acos(c);
  glm::vec3 dir;
  // Nearly parallel directions give a cross product too short to serve as an axis, so they are
  // blended and normalised instead.
  if (angle < 1e-5f) {
    dir = glm::normalize(na + (nb - na) * t);
  } else {
    glm::vec3 axis = glm::cross(na, nb);
    // Opposite directions have no single turning plane. Any perpendicular axis will do: one built
    // from x, or from y when the direction itself lies along x.
    if (glm::length(axis) < 1e-6f) {
      axis = glm::cross(na, glm::vec3(1, 0, 0));
      if (glm::length(axis) < 1e-6f) axis = glm::cross(na, glm::vec3(0, 1, 0));
    }
    dir = glm::angleAxis(angle * t, glm::normalize(axis)) * na;
  }
  return dir * (la + (lb - la) * t);
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  const float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (d < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * kDeg;
}

}  // namespace

void CameraMove::Reflect() {
  auto c = ke::Registry::Class<CameraMove, ke::Component>("CameraMove");
  c.Field("rotateView", &CameraMove::rotateView)
      .Field("InitDistance", &CameraMove::InitDistance)
      .Field("CAR_minAngle", &CameraMove::CAR_minAngle)
      .Field("CAR_rotationDamping", &CameraMove::CAR_rotationDamping)
      .Field("CAR_cameraChangeSpeed", &CameraMove::CAR_cameraChangeSpeed)
      .Field("CAR_maxAngleCamFollowPitch", &CameraMove::CAR_maxAngleCamFollowPitch)
      .Field("AIRPLANE_minAngle", &CameraMove::AIRPLANE_minAngle)
      .Field("AIRPLANE_rotationDamping", &CameraMove::AIRPLANE_rotationDamping)
      .Field("AIRPLANE_cameraChangeSpeed", &CameraMove::AIRPLANE_cameraChangeSpeed)
      .Field("CHAR_DistanceDefault", &CameraMove::CHAR_DistanceDefault)
      .Field("CHAR_AngleDefault", &CameraMove::CHAR_AngleDefault)
      .Field("CHAR_minAngle", &CameraMove::CHAR_minAngle)
      .Field("CHAR_rotationDamping", &CameraMove::CHAR_rotationDamping)
      .Field("CHAR_VectorUP", &CameraMove::CHAR_VectorUP)
      .Field("CHAR_cameraChangeSpeed", &CameraMove::CHAR_cameraChangeSpeed)
      .Field("speedShake", &CameraMove::speedShake)
      .Field("ampShake", &CameraMove::ampShake)
      .Field("layerMask", &CameraMove::layerMask)
      .Field("target", &CameraMove::target)
      // The current state too, so a scene can place the camera before the first focus change.
      .Field("goalDistance", &CameraMove::goalDistance)
      .Field("distance", &CameraMove::distance)
      .Field("vectorUP", &CameraMove::vectorUP)
      .Field("goalVectorUP", &CameraMove::goalVectorUP)
      .Field("backwardUp", &CameraMove::backwardUp)
      .Field("goalBackwardUp", &CameraMove::goalBackwardUp)
      .Field("rotationDamping", &CameraMove::rotationDamping)
      .Field("minAngle", &CameraMove::minAngle)
      .Method("ChangeCameraAngle", &CameraMove::ChangeCameraAngle)
      .Method("ChangeCameraDistance", &CameraMove::ChangeCameraDistance)
      .Method("ChangeCameraVectorUP", &CameraMove::ChangeCameraVectorUP)
      .Method("ChangeCameraCharacterPos", &CameraMove::ChangeCameraCharacterPos)
      .Method("setResetView", &CameraMove::setResetView);
  ReflectShots(c);
}

// The sine is set against a backward length of 1, so the real elevation is a little below the
// angle given: 30 gives (0, 0.5, -1), about 26.6 degrees. Keep this in mind when tuning the angle
// presets.
glm::vec3 CameraMove::Elev(float angleDegrees) {
  return glm::normalize(glm::vec3(0.0f, std::sin(angleDegrees / kDeg), -1.0f));
}

// Registers this camera for the static position queries. The pitch limits start with the car's
// values because the officer's focus never sets them; on foot ChaseStep holds the pitch follow at
// zero.
void CameraMove::Awake() {
  Config::MyCamera = this;
  thisCam = GetComponent<ke::Camera>();
  thisTransform = transform;
  maxAngleCamFollowPitch = CAR_maxAngleCamFollowPitch;
}

void CameraMove::SetNearClip(float d) {
  if (thisCam) thisCam->nearClipPlane = d;
}

ke::Transform* CameraMove::OfficerTransform() const {
  const auto& life = Config::MyCharacter.lifeRecord();
  auto* c = life ? dynamic_cast<ke::Component*>(life->ptr) : nullptr;
  return c ? c->transform : nullptr;
}

// Switches target and presets, then either glides there or, with init, places the camera at once.
// Look height and back direction take the new preset immediately, while the distance eases towards
// its goal. If a vehicle kind is asked for and none is controlled, the former target and presets
// stay, but the code after the switch still runs.
void CameraMove::ChangeFocusCam(Config::PlayerControlEnum controler, bool init) {
  using PC = Config::PlayerControlEnum;
  // Leaving any viewpoint lets FixedUpdate run the chase again, and a zero orbit puts the view
  // behind the new target.
  currentCameraPosition = 0;
  currentDist = 0.0f;
  isShaking = false;
  rotateView = glm::vec3(0.0f);
  // The controlled vehicle: ControlManager.MyVehicle (for a car, its MyCar).
  VehiclePhysics* v = ControlManager::ControlledVehicle();
  switch (controler) {
    case PC::Airplane:
    case PC::Helicopter:
    case PC::Boat:
    case PC::Car: {
      if (!v) break;
      const bool car = controler == PC::Car;
      if (car)
        target = v->transform;
      else
        target = !v->CameraPostions.empty() && v->CameraPostions[0] ? v->CameraPostions[0].get() : v->transform;
      goalDistance = v->CAMERA_DistanceDefault;
      backwardUp = goalBackwardUp = Elev(v->CAMERA_AngleDefault);
      minAngle = car ? CAR_minAngle : AIRPLANE_minAngle;
      maxAngleCamFollowPitch = car ? CAR_maxAngleCamFollowPitch : v->CAMERA_maxAngleCamFollowPitch;
      rotationDamping = car ? CAR_rotationDamping : AIRPLANE_rotationDamping;
      vectorUP = goalVectorUP = v->CAMERA_VectorUP;
      cameraChangeSpeed = car ? CAR_cameraChangeSpeed : AIRPLANE_cameraChangeSpeed;
      SetNearClip(v->CAMERA_NEARCLIP);
      break;
    }
    case PC::Character:
      target = OfficerTransform();
      goalDistance = CHAR_DistanceDefault;
      backwardUp = goalBackwardUp = Elev(CHAR_AngleDefault);
      minAngle = CHAR_minAngle;
      rotationDamping = CHAR_rotationDamping;
      vectorUP = goalVectorUP = CHAR_VectorUP;
      cameraChangeSpeed = CHAR_cameraChangeSpeed;
      SetNearClip(0.4f);
      break;
    case PC::None:
      SetNearClip(0.4f);
      break;
  }
  if (!init) {
    // Starts the countdown, in seconds, that ChaseStep uses to glide the look point to the new
    // target.
    isPlayerTransition = cameraChangeSpeed;
    if (ke::AudioSource* whoosh = GetComponent<ke::AudioSource>()) whoosh->Play();
    return;
  }
  if (!target) return;
  distance = InitDistance;
  isPlayerTransition = 0.0f;
  // The look point is set first and the countdown is zero, so this single chase step places the
  // camera without a glide and already tests for obstructions. Distance starts at InitDistance and
  // eases from there.
  targetPosition = target->position() + target->up() * vectorUP;
  ChaseStep(ke::Time::fixedDeltaTime);
}

// Adds to the orbit, holding x between minAngle.x and minAngle.y. The y turn is not wrapped, so
// after 400 degrees the return in ChaseStep unwinds all 400. Setting isRotation is what arms that
// return.
void CameraMove::setRotate(float x, float y, float z) {
  rotateView += glm::vec3(x, y, z);
  rotateView.x = ClampLoHi(rotateView.x, minAngle.x, minAngle.y);
  isRotation = true;
}

// Sets goals only; ChaseStep eases the current values towards them.
void CameraMove::SetAngleAndUp(float dist, float angle, float up) {
  goalDistance = dist;
  goalBackwardUp = Elev(angle);
  goalVectorUP = up;
}

glm::vec3 CameraMove::Position() {
  CameraMove* cam = Config::MyCamera.get();
  return cam ? cam->transform->position() : glm::vec3(0.0f);
}

glm::vec3 CameraMove::TargetPosition() {
  CameraMove* cam = Config::MyCamera.get();
  if (!cam) return glm::vec3(0.0f);
  ke::Transform* t = cam->target.get();
  return t ? t->position() : cam->transform->position();
}

void CameraMove::ChangeCameraAngle(float angle) { goalBackwardUp = Elev(angle); }

// Distance, height and angle are goals that ease in, while near clip, shake and orbit limits
// change at once. New limits touch the present orbit only at the next setRotate. Any value other
// than 1 or 2 restores the walking view.
void CameraMove::ChangeCameraCharacterPos(int pos) {
  if (pos == 1) {
    goalDistance = CHAR_DistanceDefault;
    goalVectorUP = 0.9f;
    goalBackwardUp = Elev(CHAR_AngleDefault + 20.0f);
    minAngle = glm::vec2(-80.0f, 40.0f);
    isShaking = true;
    speedShake = 8.0f;
    ampShake = 0.01f;
    SetNearClip(1.4f);
  } else if (pos == 2) {
    goalDistance = 6.0f;
    // The officer's paraglider pivot sets the look height; without one, the walking height.
    Character* officer = Config::MyCharacter.get();
    ke::Transform* pivot = officer ? officer->ParagliderPivot.get() : nullptr;
    // A pivot 2 m up gives a look height of 1.6.
    goalVectorUP = pivot ? 0.8f * pivot->localPosition().y : CHAR_VectorUP;
    goalBackwardUp = Elev(CHAR_AngleDefault);
    minAngle = glm::vec2(-50.0f, 50.0f);
    isShaking = true;
    speedShake = 1.6f;
    ampShake = 0.05f;
    SetNearClip(1.4f);
  } else {
    goalDistance = CHAR_DistanceDefault;
    goalVectorUP = CHAR_VectorUP;
    goalBackwardUp = Elev(CHAR_AngleDefault);
    minAngle = CHAR_minAngle;
    isShaking = false;
    SetNearClip(0.4f);
  }
}

void CameraMove::FixedUpdate() {
  if (Config::Step == 6) return;
  // In step 3 a shot does not advance and the code below runs instead.
  if (isDecroching && Config::Step != 3) {
    // Shots keep their pace in real time whatever the time scale.
    const float scale = ke::Time::timeScale;
    // Dividing by the scale recovers real time: 0.0044 s at scale 0.22 counts as 0.02 s. A zero
    // scale is kept out of the division.
    ShotStep(scale > 0.0f ? ke::Time::deltaTime / scale : ke::Time::deltaTime);
    return;
  }
  if (currentCameraPosition != 0) return;
  if (!target) return;
  ChaseStep(ke::Time::deltaTime);
}

void CameraMove::ChaseStep(float dt) {
  using PC = Config::PlayerControlEnum;
  const PC kind = Config::PlayerControl;
  if (isRetourAngleNormal && isRotation) {
    // Below a tenth of a degree on each axis the orbit snaps to zero and the return switches
    // itself off until the next setRotate.
    if (std::fabs(rotateView.x) < 0.1f && std::fabs(rotateView.y) < 0.1f && std::fabs(rotateView.z) < 0.1f) {
      rotateView = glm::vec3(0.0f);
      isRotation = false;
    } else {
      rotateView = SmoothDamp(rotateView, glm::vec3(0.0f), velocity, 0.3f, 140.0f, dt);
    }
  }
  // The height runs along the target's own up axis, so the look point leans with a banking
  // vehicle.
  const glm::vec3 p = target->position() + target->up() * vectorUP;
  if (isPlayerTransition > 0.0f) {
    isPlayerTransition -= dt;
    // The fraction climbs from near 0 to 1 as the countdown ends: with 3 s, it is 0.5 after 1.5 s.
    // Each step starts from the point already reached, so the glide closes in faster than a plain
    // blend. SlerpVec clamps the last step, where the fraction may pass 1.
    const float f = cameraChangeSpeed > 0.0f ? 1.0f - isPlayerTransition / cameraChangeSpeed : 1.0f;
    targetPosition = SlerpVec(targetPosition, p, f);
  } else {
    targetPosition = p;
  }
  // At a 0.02 s step this closes 12% of the gap: from 11 towards 4 the first step gives 10.16. The
  // clamp prevents overshoot on a long step.
  if (!Approximately(distance, goalDistance)) distance += (goalDistance - distance) * Clamp01(6.0f * dt);
  if (!Approximately(vectorUP, goalVectorUP)) vectorUP += (goalVectorUP - vectorUP) * Clamp01(6.0f * dt);
  if (std::fabs(backwardUp.x - goalBackwardUp.x) + std::fabs(backwardUp.z - goalBackwardUp.z) > 0.001f)
    backwardUp += (goalBackwardUp - backwardUp) * Clamp01(2.0f * dt);
  // The damping is a share per step, not multiplied by dt: 0.05 turns the camera 4.5 degrees in
  // the first step after a 90 degree change. A different physics step would change the feel.
  currentRotationAngle = LerpAngle(currentRotationAngle, target->eulerAngles().y, Clamp01(rotationDamping));
  currentRotation = ke::EulerToQuat(glm::vec3(rotateView.x, rotateView.y + currentRotationAngle, rotateView.z));

  const glm::vec3 fwd = target->forward();
  // Zero when level, positive with the nose down: 20 degrees down gives 110 - 90 = 20, and 20 up
  // gives -20.
  float h = glm::length(fwd) > 1e-6f ? AngleBetween(glm::vec3(0, 1, 0), fwd) - 90.0f : -90.0f;
  // The limits hold the upper bound in x and the lower in y, so the car's (50, -90) means -90 to
  // 50.
  h = ClampLoHi(h, maxAngleCamFollowPitch.y, maxAngleCamFollowPitch.x);
  switch (kind) {
    case PC::Car:
      angleTargetOnGround += (h - angleTargetOnGround) * Clamp01(dt);
      break;
    case PC::Airplane:
    case PC::Helicopter:
    case PC::Boat:
      angleTargetOnGround += (h - angleTargetOnGround) * Clamp01(2.0f * dt);
      if (kind == PC::Airplane) {
        auto* airplane = dynamic_cast<AircraftPhysics*>(ControlManager::ControlledVehicle());
        const float pitch = airplane ? std::fabs(airplane->Pitch) : 0.0f;
        // Pitch input pulls the camera back by up to 0.3 of the goal distance per unit: a pitch of
        // 1 at distance 10 eases towards 3 extra.
        currentDist += (pitch * goalDistance * 0.3f - currentDist) * Clamp01(0.3f * dt);
      }
      break;
    default:
      angleTargetOnGround = 0.0f;
      break;
  }
  // The tilt comes first, in the heading frame, and the heading and orbit turn the result.
  // Swapping them would tilt about a world axis. A nose-down angle of 20 lifts the camera from
  // about 10 to 30 degrees above the target.
  direction = currentRotation * (glm::angleAxis(angleTargetOnGround / kDeg, glm::vec3(1, 0, 0)) * backwardUp);
  normalCam = targetPosition + direction * (distance + currentDist);

  // On foot no vehicle is the officer's own: a parked one's body stops the
  // camera like a wall, so walking past or into one never puts the camera
  // inside it. In a vehicle its own layer is passed through.
  if (isPlayerTransition <= 0.0f && kind != PC::Airplane) {
    ke::RaycastHit h2;
    // The cast reaches to the goal distance, not the current one, so a wall is found before the
    // camera eases out into it.
    if (ke::Physics::SphereCast(targetPosition, kCastRadius, direction, h2, goalDistance, layerMask,
                                ke::QueryTriggerInteraction::Ignore)) {
      hit = h2;
      const int layer = h2.collider && h2.collider->gameObject ? h2.collider->gameObject->layer : -1;
      if (layer != kVehicleLayer || kind == PC::Character) {
        // Storing the hit in distance pulls the camera in at once but lets it out gradually:
        // blocked at 2 with a goal of 4, the first free step gives 2.24.
        distance = h2.distance;
        normalCam = targetPosition + direction * distance;
      }
    }
  }
  // Position comes before LookAt, which aims from it. The shake comes last and moves the camera
  // without aiming it again; the next step computes the place afresh, so shakes do not add up.
  transform->SetPosition(normalCam);
  transform->LookAt(targetPosition);
  if (isShaking) Shake(dt);
}

// Sums three sines running at rates 1, -1.2 and -1.45, so the motion does not repeat at each turn.
// Offsets follow the parent's axes, not the camera's view, and scale with ampShake.
void CameraMove::Shake(float dt) {
  const float twoPi = Config::TwoPi;
  countShake1 += dt * speedShake;
  countShake2 += dt * -1.2f * speedShake;
  countShake3 += dt * -1.45f * speedShake;
  for (float* c : {&countShake1, &countShake2, &countShake3})
    if (*c > twoPi) *c -= twoPi;
  const float s1 = CosSinFast::Sine(countShake1), s2 = CosSinFast::Sine(countShake2),
              s3 = CosSinFast::Sine(countShake3);
  glm::vec3 lp = transform->localPosition();
  lp += glm::vec3(-1, 0, 0) * (ampShake * (s1 + s2 + s3));
  lp += glm::vec3(0, 0, 1) * (0.7f * ampShake * (s1 - s2 + s3));
  lp += glm::vec3(0, 1, 0) * (ampShake * (s1 - s2));
  transform->SetLocalPosition(lp);
}

}  // namespace kv
