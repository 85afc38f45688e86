/*
 * Turns anchors, pivot, offset and size into a local rectangle and a Transform position. LayoutIn
 * does the work for a given parent rectangle and remembers its inputs and the position it wrote,
 * so an unchanged element returns early. The canvas walk calls it from the top down, while
 * ApplyLayout and ApplyLayoutChain serve single elements. rect() instead derives the size from the
 * current fields, going up through the parents, and writes nothing.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/JsonReader.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace ke {

bool FromJson(Rect& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  if (!j.is_array() || j.size() != 4) {
    err = "expected [x, y, width, height]";
    return false;
  }
  float v[4];
  for (size_t i = 0; i < 4; ++i)
    if (!JsonToFloat(j[i], v[i], err)) {
      err = "expected [x, y, width, height]: " + err;
      return false;
    }
  // Written only after all four numbers parse, so a failed read leaves the target untouched.
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

void RectTransform::Reflect() {
  Registry::Class<RectTransform, Component>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Awake() { ApplyLayout(); }

RectTransform* RectTransform::parentRect() const {
  if (!transform || !transform->parent()) return nullptr;
  return transform->parent()->gameObject->GetComponent<RectTransform>();
}

Canvas* RectTransform::canvas() const { return gameObject ? gameObject->GetComponentInParent<Canvas>() : nullptr; }

Rect RectTransform::rect() const {
  if (Canvas* c = gameObject ? gameObject->GetComponent<Canvas>() : nullptr; c && c->isRootCanvas()) {
    const glm::vec2 size = c->canvasSize();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  }
  glm::vec2 parentSize(0.0f);
  if (RectTransform* p = parentRect()) parentSize = p->rect().size();
  // Anchors 0 to 1 in a 200x100 parent with sizeDelta (-20, -10) give 180x90; a centred pivot then
  // puts the lower-left corner at (-90, -45).
  const glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::ApplyLayout() {
  if (!transform) return;
  Canvas* own = gameObject->GetComponent<Canvas>();
  if (own && own->isRootCanvas()) {
    own->ApplyRootPlacement();
    return;
  }
  Rect pr;
  if (RectTransform* p = parentRect()) pr = p->rect();
  LayoutIn(pr);
}

RectTransform::Laid RectTransform::Inputs(const Rect& parent) const {
  // The previous result is copied into own so that comparing with m_laid can differ only in the
  // inputs.
  return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, parent, m_laid.own};
}

const Rect& RectTransform::LayoutIn(const Rect& pr) {
  const glm::vec3 local = transform->localPosition();
  if (m_written && glm::vec2(local) == m_writtenLocal && Inputs(pr) == m_laid) return m_laid.own;
  // Game code moved the Transform since the last layout. The shift goes into anchoredPosition so
  // that the move is kept: written at x 10 and now at 15 adds 5.
  if (m_written && glm::vec2(local) != m_writtenLocal) anchoredPosition += glm::vec2(local) - m_writtenLocal;
  const glm::vec2 aMin = pr.min() + anchorMin * pr.size();
  const glm::vec2 aMax = pr.min() + anchorMax * pr.size();
  // In a parent rectangle (-100, -50, 200, 100), anchors and pivot at (1, 1) with offset (-10,
  // -10) give (90, 40).
  const glm::vec2 pos = aMin + (aMax - aMin) * pivot + anchoredPosition;
  const glm::vec2 size = (anchorMax - anchorMin) * pr.size() + sizeDelta;
  m_written = true;
  m_writtenLocal = pos;
  // Taken after anchoredPosition may have changed; otherwise the next call would see a difference
  // and lay out again.
  m_laid = Inputs(pr);
  m_laid.own = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  if (glm::vec2(local) != pos) transform->SetLocalPosition(glm::vec3(pos, local.z));
  return m_laid.own;
}

// Works from the topmost rectangle down, because world positions depend on every parent's
// Transform being current.
void RectTransform::ApplyLayoutChain() {
  if (RectTransform* p = parentRect())
    p->ApplyLayoutChain();
  else if (Canvas* c = canvas(); c && c->gameObject != gameObject)
    c->ApplyRootPlacement();
  ApplyLayout();
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) {
  ApplyLayoutChain();
  const Rect r = rect();
  // Corners run lower left, upper left, upper right, lower right.
  corners[0] = transform->TransformPoint({r.xMin(), r.yMin(), 0});
  corners[1] = transform->TransformPoint({r.xMin(), r.yMax(), 0});
  corners[2] = transform->TransformPoint({r.xMax(), r.yMax(), 0});
  corners[3] = transform->TransformPoint({r.xMax(), r.yMin(), 0});
}

glm::vec2 RectTransform::ScreenToLocalPoint(const glm::vec2& screen) {
  // Screen pixels serve directly as world coordinates because the root canvas is placed and scaled
  // in pixels. No layout is run here, so the Transforms must be current.
  return glm::vec2(transform->InverseTransformPoint(glm::vec3(screen, 0.0f)));
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screen) { return rect().Contains(ScreenToLocalPoint(screen)); }

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }

// Moves the lower-left edges and leaves offsetMax alone. With pivot 0.5, size 100 and position 0,
// changing -50 to -30 gives size 80 and position 10, so the upper edge stays at 50.
void RectTransform::SetOffsetMin(const glm::vec2& v) {
  const glm::vec2 offset = v - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
  const glm::vec2 offset = v - offsetMax();
  sizeDelta += offset;
  anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = int(axis);
  glm::vec2 parentSize(0.0f);
  if (RectTransform* p = parentRect()) parentSize = p->rect().size();
  // Removes the part the anchors already supply: a size of 150 with anchors 0 to 1 in a 200 wide
  // parent stores -50.
  sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

glm::vec3 RectTransform::anchoredPosition3D() const {
  return {anchoredPosition.x, anchoredPosition.y, transform ? transform->localPosition().z : 0.0f};
}

}  // namespace ke
