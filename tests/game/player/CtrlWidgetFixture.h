#pragma once
// A screen-space control canvas of 1280x720 pixels (scale 1) on which the
// touch widgets are laid out by screen rectangle, and pointer samples sent
// straight to a widget's handlers.
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Config.h"
#include "tests/support/GameFixture.h"

namespace kt {

class CtrlWidgetTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ke::Canvas::SetScreenSize(1280, 720);
    canvas = Make("ControlCanvas");
    canvas->AddComponent<ke::Canvas>()->referenceResolution = {1280, 720};
  }

  // An element whose screen rectangle is (x, y, w, h), under `parent` (the canvas by default).
  ke::RectTransform* Element(const std::string& name, float x, float y, float w, float h,
                             ke::GameObject* parent = nullptr) {
    ke::GameObject* go = Make(name);
    go->transform->SetParent((parent ? parent : canvas)->transform, false);
    auto* rt = go->AddComponent<ke::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 0.0f};
    if (parent) {  // placed in its parent's rectangle
      const glm::vec2 corner = Screen(parent);
      x -= corner.x;
      y -= corner.y;
    }
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    go->AddComponent<ke::Image>();
    return rt;
  }
  // A marker or knob centred on screen point (x, y): its world position is that point.
  ke::RectTransform* Marker(const std::string& name, float x, float y, ke::GameObject* parent = nullptr,
                            float size = 10.0f) {
    ke::RectTransform* rt = Element(name, x - size * 0.5f, y - size * 0.5f, size, size, parent);
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition += glm::vec2(size * 0.5f);
    return rt;
  }
  // Lower-left corner of an element on screen.
  static glm::vec2 Screen(ke::GameObject* go) {
    glm::vec3 c[4];
    go->GetComponent<ke::RectTransform>()->GetWorldCorners(c);
    return {c[0].x, c[0].y};
  }
  static glm::vec2 Centre(ke::RectTransform* rt) {
    rt->ApplyLayoutChain();
    glm::vec3 p = rt->transform->position();
    return {p.x, p.y};
  }

  static ke::PointerEventData At(float x, float y) {
    ke::PointerEventData e;
    e.position = {x, y};
    return e;
  }
  template <class W>
  static void SendDown(W* w, float x, float y) {
    w->OnPointerDown(At(x, y));
  }
  template <class W>
  static void SendDrag(W* w, float x, float y) {
    w->OnDrag(At(x, y));
  }
  template <class W>
  static void SendUp(W* w, float x = 0, float y = 0) {
    w->OnPointerUp(At(x, y));
  }

  ke::GameObject* canvas = nullptr;
};

}  // namespace kt
