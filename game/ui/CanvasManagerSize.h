#pragma once
// Fits the touch-control canvas to a tall reference element on small or
// unusual screens: when the element would take more than maxHeightPourcent
// of the screen height, the canvas is shrunk by the excess (newScale).
#include "engine/scene/Component.h"

namespace ke {
class RectTransform;
}

namespace kv {

class CanvasManagerSize : public ke::Component {
 public:
  static void Reflect();

  // Timed sequence run after a resolution change (three frames later).
  ke::Coroutine Refresh();
  // The fit itself, without the wait.
  void ApplyFit();

  float newScale = 1.0f;
  float maxHeightPourcent = 0.0f;
  ke::Ref<ke::RectTransform> Etalon;
  ke::Ref<ke::RectTransform> LimitHeight;
};

}  // namespace kv
