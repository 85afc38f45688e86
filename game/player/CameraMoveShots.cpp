// The camera's other modes: detached orbit shots, on-vehicle viewpoints, the
// drift behind the lost screen and the world limit.
//
// A shot writes the global time scale and physics step, which every other
// component shares, so StopDecroche always puts back 1 and 0.02 s. The shot's
// own clock, orbit and zoom run on real time so that slow motion does not
// lengthen them.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/ManageMission.h"
#include "game/core/Utils.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

namespace {

constexpr float kShotOrbitSpeed = 20.0f;  // degrees per real second
constexpr float kShotZoomRate = 0.5f;
constexpr float kWideFieldOfView = 80.0f;
constexpr float kDefaultFieldOfView = 60.0f;
constexpr float kViewpointGlide = 1.5f;

VehiclePhysics* Controlled() { return ControlManager::ControlledVehicle(); }

}  // namespace

void CameraMove::ReflectShots(ke::ClassBuilder<CameraMove>& c) {
  c.Field("isDecroching", &CameraMove::isDecroching)
      .Field("isSlowMotion", &CameraMove::isSlowMotion)
      .Field("isZoomIn", &CameraMove::isZoomIn)
      .Field("minFieldViewSlow", &CameraMove::minFieldViewSlow)
      .Field("decrocheSpeedSens", &CameraMove::decrocheSpeedSens)
      .Field("timeDecroche", &CameraMove::timeDecroche)
      .Field("DecrocheTargetLook", &CameraMove::DecrocheTargetLook)
      .Field("countWinning", &CameraMove::countWinning)
      .Method("DecrocheAndGoMinFieldOfView", &CameraMove::DecrocheAndGoMinFieldOfView)
      .Method("StopDecroche", &CameraMove::StopDecroche)
      .Method("ChangeCameraPosition", &CameraMove::ChangeCameraPosition)
      .Method("CheckLimiteMap", &CameraMove::CheckLimiteMap);
}

void CameraMove::SetFieldOfView(float fov) {
  if (ke::Camera* cam = thisCam.get()) cam->fieldOfView = fov;
}

void CameraMove::PlayWhoosh() {
  if (ke::AudioSource* whoosh = GetComponent<ke::AudioSource>()) whoosh->Play();
}

void CameraMove::DecrocheAndGo(const glm::vec3& pos, ke::Transform* targetLook) {
  isDecroching = true;
  isSlowMotion = true;
  isZoomIn = true;
  SetFieldOfView(kDefaultFieldOfView);
  minFieldViewSlow = 40.0f;
  decrocheSpeedSens = float(Utils::nbRandomSens());
  glm::vec3 start = pos;
  if (targetLook) {
    DecrocheTargetLook = targetLook;
    decrocheSpeedSens = 1.0f;
    timeDecroche = 5.0f;
  } else {
    timeDecroche = 4.4f;
    DecrocheTargetLook = target;
    start.x += 5.0f * float(Utils::nbRandomSens());
  }
  transform->SetPosition(start + glm::vec3(0.0f, 2.0f, 0.0f));
}

void CameraMove::DecrocheAndGoWhitoutSlow(const glm::vec3& pos, ke::Transform* targetLook, float time) {
  isDecroching = true;
  isSlowMotion = false;
  isZoomIn = false;
  decrocheSpeedSens = 1.0f;
  SetFieldOfView(40.0f);
  timeDecroche = time;
  DecrocheTargetLook = targetLook;
  transform->SetPosition(pos);
  PlayWhoosh();
}

void CameraMove::StopDecroche() {
  SetFieldOfView(kDefaultFieldOfView);
  ke::Time::timeScale = 1.0f;
  ke::Time::fixedDeltaTime = kNormalFixedStep * ke::Time::timeScale;
  isDecroching = false;
}

void CameraMove::ShotStep(float realDt) {
  // A look target gone mid-shot falls back to the player, as a shot without one.
  ke::Transform* look = DecrocheTargetLook ? DecrocheTargetLook.get() : target.get();
  if (look) targetPosition = look->position() + glm::vec3(0.0f, 1.0f, 0.0f) * vectorUP;
  transform->RotateAround(targetPosition, glm::vec3(0.0f, 1.0f, 0.0f), kShotOrbitSpeed * decrocheSpeedSens * realDt);
  transform->LookAt(targetPosition);

  if (ke::Camera* cam = thisCam.get()) {
    const float f = std::clamp(kShotZoomRate * realDt, 0.0f, 1.0f);
    if (isZoomIn) {
      if (cam->fieldOfView > minFieldViewSlow) cam->fieldOfView += (minFieldViewSlow - cam->fieldOfView) * f;
    } else if (cam->fieldOfView < kWideFieldOfView) {
      cam->fieldOfView += (kWideFieldOfView - cam->fieldOfView) * f;
    }
  }
  if (isSlowMotion) {
    ke::Time::timeScale = kSlowMotionScale;
    ke::Time::fixedDeltaTime = kSlowMotionScale * kNormalFixedStep;
  }
  timeDecroche -= realDt;
  if (timeDecroche <= 0.0f) StopDecroche();
}

void CameraMove::ChangeCameraPosition(int state) {
  PlayWhoosh();
  cameraChangeSpeed = kViewpointGlide;
  VehiclePhysics* v = Controlled();
  if (state != 0) {
    isPlayerTransition = 0.0f;
    currentCameraPosition = state;
    if (state == 1)
      SetNearClip(0.2f);
    else if (state == 2)
      SetNearClip(0.5f);
    else if (v)
      SetNearClip(v->CAMERA_NEARCLIP);
    return;
  }
  isPlayerTransition = kViewpointGlide;
  currentCameraPosition = 0;
  if (v) SetNearClip(v->CAMERA_NEARCLIP);
}

void CameraMove::PlaceOnViewpoint() {
  VehiclePhysics* v = Controlled();
  if (!v || currentCameraPosition < 0 || size_t(currentCameraPosition) >= v->CameraPostions.size()) return;
  ke::Transform* view = v->CameraPostions[size_t(currentCameraPosition)].get();
  if (!view) return;
  transform->SetPosition(view->position());
  transform->SetRotation(view->rotation());
  targetPosition = transform->position();
}

void CameraMove::LateUpdate() {
  if (Config::Step == 6) {
    LostDrift(ke::Time::deltaTime);
    return;
  }
  if (isDecroching) return;
  CheckLimiteMap();
  if (currentCameraPosition != 0) PlaceOnViewpoint();
}

void CameraMove::LostDrift(float dt) {
  if (isDecroching) StopDecroche();
  // Counted over the whole visit of the play scene: the first loss uses it up.
  countWinning += dt;
  if (countWinning < kLostDriftSeconds)
    transform->SetPosition(transform->position() +
                           (glm::vec3(0.0f, 1.0f, 0.0f) * 0.3f - transform->forward() * 0.6f) * dt);
  if (!target) return;
  targetPosition = target->position() + glm::vec3(0.0f, 1.0f, 0.0f) * vectorUP;
  transform->LookAt(targetPosition);
}

void CameraMove::CheckLimiteMap() {
  if (Config::Step != 1) return;
  const glm::vec3 p = transform->position();
  if (std::fabs(p.x) <= kWorldLimit && std::fabs(p.z) <= kWorldLimit) return;
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) maps->LostExplication = "Sorry, you have gone too far...";
  Config::LostDirectShow = true;
  if (Character* officer = Config::MyCharacter.get()) officer->InputKill(0.0f);
  // Without a living officer to kill the run is lost all the same (a second
  // loss is ignored by the mission flow).
  if (ManageMission* flow = Config::myMissionManager.get()) flow->LostMission();
}

}  // namespace kv
