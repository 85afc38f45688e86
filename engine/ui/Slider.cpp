/*
 * Keeps a number within two bounds and shows it by moving the anchors of the fill and handle
 * rectangles. A pointer position becomes a fraction of the area's length, then a value through
 * SetNormalizedValue, and ends in Set, where clamping, the change test, the visuals and the event
 * happen in that order.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace ke {

void Slider::Reflect() {
  Registry::Class<Slider, Selectable>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value)
      .Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue);
}

void Slider::Awake() {
  Selectable::Awake();
  // Brings a loaded value into range without raising onValueChanged.
  value = Clamp(value);
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  // std::clamp needs ordered bounds, and minValue may be the larger one.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero below. Swapped bounds work: from 10 to 0, value 2.5 gives
  // -7.5 / -10 = 0.75.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::Set(float v, bool sendCallback) {
  v = Clamp(v);
  // Compared after clamping, so dragging beyond an end or within one whole-number step raises no
  // event.
  if (v == value) return;
  value = v;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(value);
}

// At t = 0.25 the fill spans anchors 0..0.25, or 0.75..1 when reversed, with the handle at 0.25 or
// 0.75. The other axis keeps its anchors.
void Slider::UpdateVisuals() {
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0;
  const float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
    f->anchorMax[axis] = reversed ? 1.0f : t;
  }
  if (RectTransform* h = handleRect.get()) {
    h->anchorMin[axis] = h->anchorMax[axis] = reversed ? 1.0f - t : t;
  }
}

// The handle's parent is preferred, then the fill's parent, then the slider's own rectangle.
void Slider::UpdateFromPointer(const glm::vec2& screen) {
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fillRect.get()) area = f->parentRect();
  if (!area) area = gameObject->GetComponent<RectTransform>();
  if (!area) return;
  area->ApplyLayoutChain();
  const Rect r = area->rect();
  const glm::vec2 local = area->ScreenToLocalPoint(screen);
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float extent = vertical ? r.height : r.width;
  if (extent <= 0.0f) return;
  // With xMin -100 and width 200, a local x of -50 gives 50 / 200 = 0.25, or 0.75 when reversed.
  float t = vertical ? (local.y - r.yMin()) / extent : (local.x - r.xMin()) / extent;
  if (reversed) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == 0 && interactable) UpdateFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (e.button == 0 && interactable) UpdateFromPointer(e.position);
}

}  // namespace ke
