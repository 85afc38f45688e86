#pragma once
// Ground probe and shadow of the airplane, the helicopter and the car. Each
// physics step one ray straight down records what lies below into the
// vehicle's GroundType and GroundHit and places the shadow, the water spray
// and, after a crash, the crash mark or a fading spray.
// A ray that hits nothing keeps the last valid GroundHit, so the height above
// ground never reads a meaningless distance.
#include <glm/glm.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/core/Config.h"

namespace kv {

class VehiclePhysics;

class Ombre : public ke::Component {
 public:
  static void Reflect();

  static constexpr int kWaterLayer = 4;
  static constexpr float kProbeLift = 2.0f;
  static constexpr float kProbeLength = 1000.0f;

  void Awake() override;
  void FixedUpdate() override;

  ke::Ref<ke::Transform> OmbreOrigin;
  ke::Ref<ke::Transform> OmbrePosition;
  ke::Ref<ke::Transform> WaterPosition;
  ke::Ref<ke::Transform> CrashPosition;
  ke::Ref<ke::ParticleSystem> particleWaterSplash;
  ke::Ref<ke::ParticleSystem> particleDust;
  // Layers 4, 9, 13, 14 and 15; only 4 counts as water.
  int layerGroundMask = 57872;
  ke::Ref<VehiclePhysics> MyVehicle;
  glm::vec3 newPosition{0.0f};
  bool CrashedOnce = false;
  float countCrash = 0.0f;
  Config::GroundEnum onSurface = Config::GroundEnum::None;

 private:
  void Probe(VehiclePhysics& v);
  void SwitchSurface();
  void PlaceSpray(VehiclePhysics& v, float ahead);
  void PlaceShadow(VehiclePhysics& v);
  void Crash(VehiclePhysics& v);
  void SprayEmission(bool on);
  void DustEmission(bool on);
};

}  // namespace kv
