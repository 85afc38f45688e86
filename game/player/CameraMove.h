#pragma once
// The play scene's game camera (Config::MyCamera): a chase camera whose
// settings follow the controlled kind and the vehicle's own presets. The
// player orbits it with the drag pad (the offset eases back on release), a
// sphere cast keeps it out of walls for cars, helicopters and boats, it
// follows the vehicle's pitch within limits and shakes while the officer
// falls or glides. Its position and `target` are the game's reference point
// for distance tests. The chase step runs once per physics step.
//
// The same camera also runs the detached shots (an orbit about a place, most
// in slow motion), the on-vehicle viewpoints, the drift behind the lost
// screen and the world-limit check (CameraMoveShots.cpp). Per physics step:
// nothing when lost (step 6), else the shot, else nothing on a viewpoint,
// else the chase. Late in the frame: the drift when lost, else nothing
// during a shot, else the world limit and the viewpoint placement.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/core/Config.h"

namespace ke {
template <class T>
class ClassBuilder;
}  // namespace ke

namespace kv {

class VehiclePhysics;

class CameraMove : public ke::Component {
 public:
  static void Reflect();

  // The player's own vehicle layer: the obstruction cast never stops on it.
  static constexpr int kVehicleLayer = 8;
  static constexpr float kCastRadius = 0.35f;

  // Where the scene's game camera is, and the position of what it follows
  // (its own position while it follows nothing); the origin without a camera.
  static glm::vec3 Position();
  static glm::vec3 TargetPosition();

  // Beyond this distance from the origin along x or z the run is lost.
  static constexpr float kWorldLimit = 10000.0f;
  static constexpr float kSlowMotionScale = 0.22f;
  static constexpr float kNormalFixedStep = 0.02f;
  static constexpr float kLostDriftSeconds = 10.0f;

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  void ChangeFocusCam(Config::PlayerControlEnum controler, bool init);
  void setRotate(float x, float y, float z);
  void setResetView(bool b) { isRetourAngleNormal = b; }
  void SetAngleAndUp(float dist, float angle, float up);
  void ChangeCameraAngle(float angle);
  void ChangeCameraDistance(float d) { goalDistance = d; }
  void ChangeCameraVectorUP(float d) { goalVectorUP = d; }
  void ChangeCameraMinAngle(float x, float y) { minAngle = glm::vec2(x, y); }
  void ChangeCameraCharacterPos(int pos);

  // Slow-motion orbit shot placed 2 m above `pos`: 5 s of real time about
  // `targetLook`, or 4.4 s about the player (from 5 m to one side) without.
  void DecrocheAndGo(const glm::vec3& pos, ke::Transform* targetLook = nullptr);
  // Orbit shot at normal speed, `time` seconds, from exactly `pos`.
  void DecrocheAndGoWhitoutSlow(const glm::vec3& pos, ke::Transform* targetLook, float time);
  void DecrocheAndGoMinFieldOfView(float minField) { minFieldViewSlow = minField; }
  // Ends a shot; always puts the world back to time scale 1 and a 0.02 s step.
  void StopDecroche();
  // 0 the chase camera (glides back over 1.5 s); n the vehicle's viewpoint n.
  void ChangeCameraPosition(int state);
  // While playing (step 1), leaving the world square loses the run.
  void CheckLimiteMap();

  // (0, sin a, -1) normalised: backwards and upwards in the heading frame.
  static glm::vec3 Elev(float angleDegrees);

  glm::vec3 rotateView{0.0f, -110.0f, 0.0f};
  float InitDistance = 11.0f;
  glm::vec2 CAR_minAngle{-30.0f, 40.0f};
  float CAR_rotationDamping = 0.05f;
  float CAR_cameraChangeSpeed = 3.0f;
  glm::vec2 CAR_maxAngleCamFollowPitch{50.0f, -90.0f};
  glm::vec2 AIRPLANE_minAngle{-60.0f, 60.0f};
  float AIRPLANE_rotationDamping = 0.05f;
  float AIRPLANE_cameraChangeSpeed = 3.0f;
  float CHAR_DistanceDefault = 4.0f;
  float CHAR_AngleDefault = 10.0f;
  glm::vec2 CHAR_minAngle{-60.0f, 60.0f};
  float CHAR_rotationDamping = 0.025f;
  float CHAR_VectorUP = 1.6f;
  float CHAR_cameraChangeSpeed = 3.0f;
  float speedShake = 15.0f;
  float ampShake = 0.008f;
  float countShake1 = 0.0f;
  float countShake2 = 0.0f;
  float countShake3 = 0.0f;
  int currentCameraPosition = 0;
  bool isRotation = true;
  float isPlayerTransition = 0.0f;
  float goalDistance = 0.0f;
  float distance = 0.0f;
  bool isShaking = false;
  float cameraChangeSpeed = 0.0f;
  float rotationDamping = 0.0f;
  float vectorUP = 0.0f;
  glm::vec2 minAngle{0.0f};
  glm::vec2 maxAngleCamFollowPitch{0.0f};
  ke::Ref<ke::Transform> target;
  glm::vec3 targetPosition{0.0f};
  ke::Ref<ke::Transform> thisTransform;
  glm::vec3 normalCam{0.0f};
  // Layers 8, 9, 14 and 15.
  int layerMask = 49920;
  glm::quat currentRotation{1, 0, 0, 0};
  glm::vec3 direction{0.0f};
  glm::vec3 backwardUp{0.0f};
  float goalVectorUP = 0.0f;
  glm::vec3 goalBackwardUp{0.0f};
  bool isRetourAngleNormal = true;
  glm::vec3 velocity{0.0f};
  ke::RaycastHit hit;
  float angleTargetOnGround = 0.0f;
  float currentRotationAngle = 0.0f;
  float currentDist = 0.0f;
  ke::Ref<ke::Camera> thisCam;
  bool isDecroching = false;
  bool isSlowMotion = true;
  bool isZoomIn = true;
  float minFieldViewSlow = 40.0f;
  float decrocheSpeedSens = 1.0f;
  // Real seconds left in the shot.
  float timeDecroche = 0.0f;
  ke::Ref<ke::Transform> DecrocheTargetLook;
  // Game seconds of lost-screen drift since the scene started; never reset.
  float countWinning = 0.0f;

 private:
  // One shot step lasting `realDt` seconds of real time.
  void ShotStep(float realDt);
  void LostDrift(float dt);
  void PlaceOnViewpoint();
  void SetFieldOfView(float fov);
  void PlayWhoosh();
  static void ReflectShots(ke::ClassBuilder<CameraMove>& c);
  // One chase step of `dt` seconds: computes normalCam and places the camera.
  void ChaseStep(float dt);
  void Shake(float dt);
  void SetNearClip(float d);
  ke::Transform* OfficerTransform() const;
};

}  // namespace kv
