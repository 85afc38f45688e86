/*
 * Sizes, places and lays out screen-space UI trees, and lists them for drawing and hit testing.
 * Enabled canvases register in a shared list, from which the draw order is built. In LateUpdate
 * each root canvas places its Transform from the screen size and scale factor, then walks its tree
 * handing every child its parent's fresh rectangle. The factor is computed lazily: a read after a
 * screen change recomputes it, so a value set by code lasts only until then. Nested canvases are
 * laid out and collected as part of their root's tree.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Screen.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace ke {

namespace {
// Shared by all canvases and raised on every enable, so a re-enabled canvas moves above others of
// equal sortingOrder.
uint64_t g_enableSeq = 0;

std::vector<Ref<Canvas>>& Enabled() {
  static std::vector<Ref<Canvas>> list;
  return list;
}

// The element's rectangle, found by its registered class (no cast per
// component); `rectInfo` is null when the class is not registered.
RectTransform* RectOf(const GameObject* go, const ClassInfo* rectInfo) {
  for (auto& c : go->components()) {
    const ClassInfo* info = c->classInfo();
    if (info && rectInfo) {
      if (info->IsA(rectInfo)) return static_cast<RectTransform*>(c.get());
    } else if (auto* rt = dynamic_cast<RectTransform*>(c.get())) {
      return rt;
    }
  }
  return nullptr;
}

// Top down, each element laid out inside the rectangle its parent just got,
// so no element looks its parents up. Inactive branches are skipped.
void LayoutChildren(const Transform* t, const Rect& parent, const ClassInfo* rectInfo) {
  for (const Transform* child : t->children()) {
    GameObject* go = child->gameObject;
    if (!go->activeSelf()) continue;
    RectTransform* rt = RectOf(go, rectInfo);
    // A child without a RectTransform passes an empty rectangle down, so anchors below it resolve
    // against zero size.
    LayoutChildren(child, rt ? rt->LayoutIn(parent) : Rect{}, rectInfo);
  }
}

// A parent is added before its children and siblings follow in child order, which makes the output
// back to front.
void Collect(const GameObject* go, std::vector<Graphic*>& out) {
  if (!go->activeInHierarchy()) return;
  for (auto& c : go->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
  for (size_t i = 0; i < go->ChildCount(); ++i) Collect(go->ChildObject(i), out);
}
}  // namespace

void Canvas::Reflect() {
  Registry::Class<Canvas, Component>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("uiScaleMode", &Canvas::uiScaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("scaleFactor", &Canvas::constantScaleFactor)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::SetScreenSize(int width, int height) {
  if (width != Screen::width() || height != Screen::height())
    Screen::SetResolution(width, height, Screen::fullScreen());
}
// At least one pixel per axis, so the logarithms and divisions that use the size stay finite.
glm::vec2 Canvas::screenSize() { return {float(std::max(1, Screen::width())), float(std::max(1, Screen::height()))}; }

float Canvas::ComputeScaleFactor(const glm::vec2& screen, const glm::vec2& reference, float match) {
  if (reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  const float t = std::clamp(match, 0.0f, 1.0f);
  // A 2560x720 screen with a 1280x720 reference gives logW 1 and logH 0; match 0.5 yields 2^0.5,
  // about 1.41, while match 0 yields 2.
  return std::exp2(logW + (logH - logW) * t);
}

float Canvas::scaleFactor() {
  // m_scaleScreen starts at -1, which no real screen size equals, so the first read computes the
  // factor.
  if (m_scaleScreen != screenSize()) Refresh();
  return m_scale;
}

void Canvas::SetScaleFactor(float f) {
  scaleFactor();  // settle the screen first so the override holds
  // Zero and negative factors are ignored, since canvasSize divides by this value.
  if (f > 0.0f) m_scale = f;
}

void Canvas::Refresh() {
  m_scaleScreen = screenSize();
  m_scale = uiScaleMode == ScaleMode::ScaleWithScreenSize
                ? ComputeScaleFactor(m_scaleScreen, referenceResolution, matchWidthOrHeight)
                : std::max(0.0001f, constantScaleFactor);
}

bool Canvas::isRootCanvas() const {
  if (!transform || !transform->parent()) return true;
  // The search begins at the parent so that the canvas does not find itself.
  return transform->parent()->gameObject->GetComponentInParent<Canvas>() == nullptr;
}

glm::vec2 Canvas::canvasSize() { return screenSize() / scaleFactor(); }

void Canvas::ApplyRootPlacement() {
  if (!isRootCanvas() || !transform) return;
  const float s = scaleFactor();
  const glm::vec3 centre(screenSize() * 0.5f, 0.0f);
  // World units are screen pixels here: the centre of a 1280x720 screen is (640, 360). The
  // Transform is written only when it differs.
  if (transform->position() != centre) transform->SetPosition(centre);
  if (transform->localScale() != glm::vec3(s, s, 1.0f)) transform->SetLocalScale({s, s, 1.0f});
}

void Canvas::UpdateLayout() {
  if (!gameObject || !gameObject->activeInHierarchy()) return;
  const ClassInfo* rectInfo = Registry::FindByType(typeid(RectTransform));
  Rect own;
  if (RectTransform* rt = RectOf(gameObject, rectInfo)) {
    if (isRootCanvas()) {
      ApplyRootPlacement();
      own = rt->rect();
    } else {
      Rect pr;
      if (RectTransform* p = rt->parentRect()) pr = p->rect();
      // A nested canvas is laid out like any other element, inside its parent's rectangle.
      own = rt->LayoutIn(pr);
    }
  } else {
    ApplyRootPlacement();
  }
  LayoutChildren(transform, own, rectInfo);
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
  if (gameObject) Collect(gameObject, out);
}

void Canvas::Awake() {
  // Screen-space canvases need a rectangle for their children to anchor to.
  if (!gameObject->GetComponent<RectTransform>()) gameObject->AddComponent<RectTransform>();
  UpdateLayout();
}

void Canvas::OnEnable() {
  // Taken before the duplicate check, so the order is renewed even if the canvas is still listed.
  m_enableSeq = ++g_enableSeq;
  auto& list = Enabled();
  for (auto& r : list)
    if (r.get() == this) return;
  list.push_back(Ref<Canvas>(this));
}

void Canvas::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; }),
             list.end());
}

void Canvas::LateUpdate() {
  // Nested canvases are reached by their root's walk, so updating them here would repeat the work.
  if (isRootCanvas()) UpdateLayout();
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  auto& list = Enabled();
  // Entries whose canvas has been destroyed are dropped first, because the loop below dereferences
  // each one.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Canvas>& r) { return !r; }), list.end());
  std::vector<Canvas*> out;
  for (auto& r : list)
    if (r->isActiveAndEnabled() && r->isRootCanvas()) out.push_back(r.get());
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->m_enableSeq < b->m_enableSeq;
  });
  return out;
}

}  // namespace ke
