#pragma once
// Light: recorded state for the viewer (type, colour, intensity, range...).
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace ke {

// Scene data accepts the name ("Point") or the number.
enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
enum class LightRenderMode { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;  // degrees, full cone
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;
  LightRenderMode renderMode = LightRenderMode::Auto;
  int cullingMask = -1;
  std::string flare;  // lens-flare asset name, empty for none

  // Enabled lights on active objects, in the order they were enabled.
  static const std::vector<Light*>& allLights();

  Light() = default;
  ~Light() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect();
};

}  // namespace ke
