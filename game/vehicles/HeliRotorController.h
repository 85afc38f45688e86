#pragma once
// Spins one rotor model (main, tail or the rotor's shadow) about one local
// axis at the speed the helicopter sets; a crashed helicopter's rotors freeze.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kv {

class HelicopterPhysics;

class HeliRotorController : public ke::Component {
 public:
  static void Reflect();

  enum class Axis : int { X = 0, Y = 1, Z = 2 };

  void Start() override;
  void Update() override;

  float RotarSpeed() const { return rotarSpeed; }
  // Degrees per second, held within 0..3000.
  void SetRotarSpeed(float v);

  float CoefPale4 = 1.0f;
  Axis RotateAxis = Axis::Y;
  ke::Ref<HelicopterPhysics> myHeli;
  float rotateDegree = 0.0f;
  glm::vec3 OriginalRotate{0.0f};

 private:
  float rotarSpeed = 0.0f;
};

}  // namespace kv
