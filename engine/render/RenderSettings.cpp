/*
 * Restores the scene-wide look and turns a distance into a fog fraction, both working on the same
 * static settings.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace ke {

// These values repeat the initialisers in the header, so change both together.
void RenderSettings::Reset() {
  fog = false;
  fogMode = FogMode::ExponentialSquared;
  fogDensity = 0.01f;
  fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
  fogStartDistance = 0.0f;
  fogEndDistance = 300.0f;
  ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
  ambientIntensity = 1.0f;
  skyboxColor = {0.5f, 0.7f, 0.9f, 1.0f};
  flareStrength = 1.0f;
}

float RenderSettings::FogAmount(float d) {
  if (!fog) return 0.0f;
  float visible = 1.0f;
  switch (fogMode) {
    case FogMode::Linear:
      // With a range of 0 to 300, a distance of 75 leaves 0.75 visible, so 0.25 fog; an empty or
      // reversed range gives none.
      visible = fogEndDistance > fogStartDistance ? (fogEndDistance - d) / (fogEndDistance - fogStartDistance) : 1.0f;
      break;
    case FogMode::Exponential:
      visible = std::exp(-fogDensity * d);
      break;
    case FogMode::ExponentialSquared:
      visible = std::exp(-(fogDensity * d) * (fogDensity * d));
      break;
  }
  return 1.0f - std::clamp(visible, 0.0f, 1.0f);
}

}  // namespace ke
