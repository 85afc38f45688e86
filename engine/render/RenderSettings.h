#pragma once
// Scene-wide look: fog, ambient light and sky colour. Starts fresh with each
// engine start (RegisterRenderComponents resets it).
#include "engine/core/Color.h"

namespace ke {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
  static inline bool fog = false;
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline float fogDensity = 0.01f;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline float fogStartDistance = 0.0f;
  static inline float fogEndDistance = 300.0f;
  static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  static inline float ambientIntensity = 1.0f;
  static inline Color skyboxColor{0.5f, 0.7f, 0.9f, 1.0f};
  static inline float flareStrength = 1.0f;

  static void Reset();
  // Fog factor 0 (none) .. 1 (full fog) at `distance` metres, per the mode.
  static float FogAmount(float distance);
};

}  // namespace ke
