/*
 * Stores the element's size on Awake and, each time it is enabled, sets the width to that size
 * times the factor found by CanvasManagerSize. Working from the stored size keeps repeated
 * enabling from adding up: 200 at a factor of 1.2 gives 240 every time.
 */
#include "game/ui/CanvasSizeStretch.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/CanvasManagerSize.h"

namespace kv {

void CanvasSizeStretch::Awake() {
  if (auto* rt = GetComponent<ke::RectTransform>()) InitialSize = rt->rect().size();
}

void CanvasSizeStretch::OnEnable() {
  if (!StretchW) return;
  auto* rt = GetComponent<ke::RectTransform>();
  if (!rt) return;
  const float scale = myCanvasSize ? myCanvasSize->newScale : 1.0f;
  rt->SetSizeWithCurrentAnchors(ke::RectTransform::Axis::Horizontal, InitialSize.x * scale);
  rt->SetSizeWithCurrentAnchors(ke::RectTransform::Axis::Vertical, InitialSize.y);
}

void CanvasSizeStretch::Reflect() {
  ke::Registry::Class<CanvasSizeStretch, ke::Component>("CanvasSizeStretch")
      .Field("StretchW", &CanvasSizeStretch::StretchW)
      .Field("myCanvasSize", &CanvasSizeStretch::myCanvasSize);
}

}  // namespace kv
