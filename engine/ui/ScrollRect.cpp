/*
 * Moves a content rectangle behind a viewport by rewriting the content's anchoredPosition, either
 * from a pointer drag or from a normalized position. Bounds measures both rectangles in the view's
 * local space, and the clamping and normalized-position code work from its result. OnBeginDrag
 * must come before OnDrag, because it records the start points that the drag is measured from.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace ke {

void ScrollRect::Reflect() {
  Registry::Class<ScrollRect, Component>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType);
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject ? gameObject->GetComponent<RectTransform>() : nullptr;
}

bool ScrollRect::Bounds(glm::vec2& cMin, glm::vec2& cMax, glm::vec2& vMin, glm::vec2& vMax) {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return false;
  glm::vec3 corners[4];
  c->GetWorldCorners(corners);
  // Seeded inside out so that the first corner replaces both; folding in all four corners gives
  // the enclosing box even when the content is rotated.
  cMin = glm::vec2(1e30f);
  cMax = glm::vec2(-1e30f);
  for (auto& w : corners) {
    const glm::vec2 p = v->ScreenToLocalPoint(glm::vec2(w));
    cMin = glm::min(cMin, p);
    cMax = glm::max(cMax, p);
  }
  const Rect r = v->rect();
  vMin = r.min();
  vMax = r.max();
  return true;
}

// Elastic is clamped just like Clamped.
void ScrollRect::ClampContent() {
  if (movementType == MovementType::Unrestricted) return;
  glm::vec2 cMin, cMax, vMin, vMax;
  if (!Bounds(cMin, cMax, vMin, vMax)) return;
  glm::vec2 offset(0.0f);
  for (int i = 0; i < 2; ++i) {
    const float cs = cMax[i] - cMin[i], vs = vMax[i] - vMin[i];
    // With a view of 0..100 and content 50 long, pivot 1 gives target 50, so the content ends
    // flush at 100.
    if (cs <= vs) {
      // Smaller content rests at its pivot side (top for a list).
      const float target = vMin[i] + (vs - cs) * content->pivot[i];
      offset[i] = target - cMin[i];
    } else if (cMin[i] > vMin[i]) {
      offset[i] = vMin[i] - cMin[i];
    } else if (cMax[i] < vMax[i]) {
      offset[i] = vMax[i] - cMax[i];
    }
  }
  if (!horizontal) offset.x = 0;
  if (!vertical) offset.y = 0;
  content->anchoredPosition += offset;
  content->ApplyLayout();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  if (e.button != 0 || !content || !viewRect()) return;
  m_dragging = true;
  m_pointerStart = viewRect()->ScreenToLocalPoint(e.pressPosition);  // follow the finger from the press
  m_contentStart = content->anchoredPosition;
}

// Offsets are taken from the drag's start, not the previous event, so movement lost to clamping
// does not build up.
void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!m_dragging || !content || !viewRect()) return;
  glm::vec2 delta = viewRect()->ScreenToLocalPoint(e.position) - m_pointerStart;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  content->anchoredPosition = m_contentStart + delta;
  content->ApplyLayout();
  ClampContent();
}

void ScrollRect::OnEndDrag(const PointerEventData&) { m_dragging = false; }

// For a view of 0..100 and content of -50..250, range is 300 - 100 = 200 and the result is 50 /
// 200 = 0.25. Content that fits the view reports 0.
glm::vec2 ScrollRect::normalizedPosition() {
  glm::vec2 cMin, cMax, vMin, vMax;
  if (!Bounds(cMin, cMax, vMin, vMax)) return glm::vec2(0.0f);
  glm::vec2 out(0.0f);
  for (int i = 0; i < 2; ++i) {
    const float range = (cMax[i] - cMin[i]) - (vMax[i] - vMin[i]);
    out[i] = range <= 0.0f ? 0.0f : std::clamp((vMin[i] - cMin[i]) / range, 0.0f, 1.0f);
  }
  return out;
}

// Inverse of normalizedPosition: 0.25 with range 200 puts the content's lower edge 50 below the
// view's. An axis whose content fits is left alone.
void ScrollRect::SetNormalizedPosition(const glm::vec2& p) {
  glm::vec2 cMin, cMax, vMin, vMax;
  if (!Bounds(cMin, cMax, vMin, vMax)) return;
  for (int i = 0; i < 2; ++i) {
    const float range = (cMax[i] - cMin[i]) - (vMax[i] - vMin[i]);
    if (range <= 0.0f) continue;
    const float wantMin = vMin[i] - std::clamp(p[i], 0.0f, 1.0f) * range;
    content->anchoredPosition[i] += wantMin - cMin[i];
  }
  content->ApplyLayout();
}

}  // namespace ke
