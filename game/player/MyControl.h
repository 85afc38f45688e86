#pragma once
// A plain two-axis touch pad for the screen's lower-left corner: the pointer's
// screen position over a square of `size` pixels (scaled with the canvas)
// gives axeX and axeY, -1..1 at the square's edges; releasing returns both to 0.
#include "engine/scene/Component.h"

namespace ke {
class Canvas;
}

namespace kv {

class MyControl : public ke::Component {
 public:
  static void Reflect();

  void Start() override;
  void OnPointerDown(const ke::PointerEventData& e) override { Follow(e); }
  void OnDrag(const ke::PointerEventData& e) override { Follow(e); }
  void OnPointerUp(const ke::PointerEventData& e) override;

  float axeX = 0.0f;
  float axeY = 0.0f;
  float size = 300.0f;
  ke::Ref<ke::Canvas> c;

 private:
  void Follow(const ke::PointerEventData& e);
};

}  // namespace kv
