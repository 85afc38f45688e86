#pragma once
// Graphic: anything the canvas draws. `color` is the authored colour; the
// tint is what a widget's state transition multiplies in (pressed, disabled).
// Only graphics with raycastTarget take pointers.
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace ke {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  static void Reflect();

  Color color = Color::white();
  bool raycastTarget = true;

  void Awake() override;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // Colour the viewer draws: color x tint.
  Color drawColor() const { return color * m_tint; }
  Color tint() const { return m_tint; }
  void SetTint(const Color& c) { m_tint = c; }
  void CrossFadeAlpha(float alpha) { m_tint.a = alpha; }

 private:
  Color m_tint = Color::white();
};

}  // namespace ke
