// The chooser's camera: a short eased move from where the game camera was to
// an orbit point behind and above the spot, then the orbit, turned by
// dragging the pointer over the world (not over a widget).
#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/SelectionUI.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

namespace {

constexpr float kPi = 3.14159265f;
// The ease in LateUpdate is followed only up to here, where (1 - cos) / 2 has reached about 0.994;
// the remaining sliver is skipped by snapping to pi.
constexpr float kMoveEnd = 2.984513f;  // 0.95 pi

// Spherical interpolation of two points seen as vectors from the origin:
// the direction turns on the great circle, the length goes linearly.
glm::vec3 SlerpPoint(const glm::vec3& a, const glm::vec3& b, float t) {
  const float la = glm::length(a), lb = glm::length(b);
  // A point at the origin has no direction, so the blend falls back to a straight line instead of
  // dividing by zero.
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const glm::vec3 na = a / la, nb = b / lb;
  const float d = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
  const float angle = std::acos(d) * t;
  glm::vec3 ortho = nb - na * d;
  const float lo = glm::length(ortho);
  // With parallel vectors ortho vanishes and cannot be normalised, so the start direction is kept.
  // Otherwise, (2,0,0) to (0,0,4) at t = 0.5 turns 45 degrees at length 3, giving about (2.12, 0,
  // 2.12).
  const glm::vec3 dir = lo < 1e-6f ? na : na * std::cos(angle) + (ortho / lo) * std::sin(angle);
  return dir * (la + (lb - la) * t);
}

}  // namespace

void SelectionUI::CameraSetNewTarget() {
  // Step 1 is what lets Update and LateUpdate act on the camera.
  Step = 1;
  countViewMove = 0.0f;
  const float base = CurrentVehiclePhysics ? 1.1f * CurrentVehiclePhysics->CAMERA_DistanceDefault : 15.0f;
  switch (VehcileType) {
    case Config::VehicleTypeEnum::Airplane:
      distanceCam = std::min(base, 30.0f);
      break;
    case Config::VehicleTypeEnum::Heli:
    case Config::VehicleTypeEnum::Boat:
      distanceCam = std::min(base, 20.0f);
      break;
    default:
      distanceCam = 6.0f;
      break;
  }
  // The move starts from the pose the camera has now, so choosing another target halfway through a
  // move does not make it jump.
  if (ke::Transform* cam = myCamera.get()) {
    viewStartPos = cam->position();
    viewStartRot = cam->rotation();
  }
}

void SelectionUI::RotateView(float x, float y) {
  rotateView.y += y;
  rotateView.x = std::clamp(rotateView.x + x, minAngle.x, minAngle.y);
}

void SelectionUI::Update() {
  if (Step == 1) Drag();
}

void SelectionUI::Drag() {
  const glm::vec3 pointer = ke::Input::mousePosition();
  if (ke::Input::GetMouseButtonDown(0)) {
    ke::EventSystem* events = ke::EventSystem::current();
    if (!events || !events->currentSelectedGameObject()) {
      leftClick = true;
      previousX = pointer.x;
      previousY = pointer.y;
    }
  }
  if (!leftClick) return;
  if (!ke::Input::GetMouseButton(0)) {
    leftClick = false;
    return;
  }
  // A previous y of 0 counts as no earlier sample; the pointer is then only recorded.
  if (previousY != 0.0f) {
    rotateView.y += (pointer.x - previousX) * TOUCH_SCALE_FACTOR;
    rotateView.x =
        std::clamp(rotateView.x + (pointer.y - previousY) * TOUCH_SCALE_FACTOR * -0.5f, minAngle.x, minAngle.y);
  }
  previousX = pointer.x;
  previousY = pointer.y;
}

void SelectionUI::LateUpdate() {
  if (Step != 1) return;
  ke::Transform* cam = myCamera.get();
  if (!cam) return;
  currentRotation = ke::EulerToQuat(rotateView);
  normalCam = targetCam + currentRotation * backwardUp * distanceCam;
  if (countViewMove < kMoveEnd) {
    countViewMove += ke::Time::deltaTime * SpeedCamMove;
    // Landing exactly on pi makes e equal 1, so the last blended frame coincides with the orbit
    // pose used from the next frame on.
    if (countViewMove >= kMoveEnd) countViewMove = kPi;
    const float e = (1.0f - std::cos(countViewMove)) * 0.5f;
    cam->SetPosition(SlerpPoint(viewStartPos, normalCam, e));
    cam->LookAt(targetCam);
    const glm::quat look = cam->rotation();
    // A quaternion and its negative are the same rotation; flipping the sign takes the shorter
    // turn. Lerp shortens the result, hence the normalize.
    cam->SetRotation(glm::normalize(glm::lerp(viewStartRot, glm::dot(viewStartRot, look) < 0 ? -look : look, e)));
    return;
  }
  cam->SetPosition(normalCam);
  cam->LookAt(targetCam);
}

}  // namespace kv
