#pragma once
// Widens an element by the canvas fit's factor when it is enabled.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kv {

class CanvasManagerSize;

class CanvasSizeStretch : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  void OnEnable() override;

  bool StretchW = false;
  ke::Ref<CanvasManagerSize> myCanvasSize;
  glm::vec2 InitialSize{0.0f, 0.0f};
};

}  // namespace kv
