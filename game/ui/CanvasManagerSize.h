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

// Widens an element by the canvas fit's factor when it is enabled.
class CanvasSizeStretch : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  void OnEnable() override;

  bool StretchW = false;
  ke::Ref<CanvasManagerSize> myCanvasSize;
  glm::vec2 InitialSize{0.0f, 0.0f};
};

// A spinning loading icon.
class RotateLoading : public ke::Component {
 public:
  static void Reflect();
  void Update() override;
  float Speed = 0.0f;  // degrees per second
};

// Keeps its object only in debug builds (Config::DEBUG).
class ActiveInDebug : public ke::Component {
 public:
  static void Reflect();
  void Awake() override;
};

}  // namespace kv
