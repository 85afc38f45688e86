/*
 * Turns a rotor by keeping its own running angle and writing it over the rotation saved in Start,
 * so the other two axes keep their starting values. SetRotarSpeed supplies the speed and Update
 * applies it while the component is enabled and the helicopter has not crashed.
 */
#include "game/vehicles/HeliRotorController.h"

#include <algorithm>

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/vehicles/HelicopterPhysics.h"

namespace kv {

void HeliRotorController::Reflect() {
  ke::Registry::Class<HeliRotorController, ke::Component>("HeliRotorController")
      .Field("CoefPale4", &HeliRotorController::CoefPale4)
      .Field("RotateAxis", &HeliRotorController::RotateAxis)
      .Field("myHeli", &HeliRotorController::myHeli);
}

void HeliRotorController::SetRotarSpeed(float v) { rotarSpeed = std::clamp(v, 0.0f, 3000.0f); }

void HeliRotorController::Start() {
  OriginalRotate = transform->localEulerAngles();
  rotateDegree = OriginalRotate[int(RotateAxis)];
}

void HeliRotorController::Update() {
  if (HelicopterPhysics* heli = myHeli.get(); heli && heli->IsCrashed) return;
  rotateDegree += rotarSpeed * ke::Time::deltaTime * CoefPale4;
  // One subtraction is enough while a frame's step stays under 360 degrees: the top speed of 3000
  // with dt 0.02 and a factor of 1 adds 60.
  if (rotateDegree > 360.0f) rotateDegree -= 360.0f;
  glm::vec3 e = OriginalRotate;
  e[int(RotateAxis)] = rotateDegree;
  transform->SetLocalEulerAngles(e);
}

}  // namespace kv
