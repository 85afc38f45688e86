#pragma once
// Small helpers the touch widgets share. The control canvas is drawn in
// screen space, so a UI element's world position is in screen pixels; zero
// lines and knob places are read from there.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Utils.h"

namespace kv::ctrl {

// Equal within a millionth of the larger magnitude (or a few ulps at zero).
inline bool Approximately(float a, float b) {
  const float tol = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                             std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::fabs(b - a) < tol;
}

// Moves `current` by `step` toward `target` without passing it.
inline float MoveTowards(float current, float target, float step) {
  if (std::fabs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}

// Screen position of an element, layout brought up to date; (0, 0) when absent.
inline glm::vec2 ScreenPosition(ke::RectTransform* element) {
  if (!element || !element->transform) return glm::vec2(0.0f);
  element->ApplyLayoutChain();
  const glm::vec3 p = element->transform->position();
  return {p.x, p.y};
}

inline ke::Rect ScreenRect(ke::RectTransform* element) { return Utils::GetScreenCoordinates(element); }

// Places an element at screen (x, y) with z 0.
inline void PlaceAt(ke::RectTransform* element, float x, float y) {
  if (!element || !element->transform) return;
  element->transform->SetPosition(glm::vec3(x, y, 0.0f));
}

// Step toward `target` by the fraction k, as the knobs ease.
inline float EaseTo(float current, float target, float k) { return current + (target - current) * k; }

}  // namespace kv::ctrl
