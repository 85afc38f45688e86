#pragma once
// Selectable: the shared part of Button, Toggle and Slider - the interactable
// flag, the colour-tint transition of the target graphic and the
// normal/highlighted/pressed/disabled state driven by pointer events.
#include "engine/core/Color.h"
#include "engine/reflect/JsonFields.h"
#include "engine/scene/Component.h"

namespace ke {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;

  static void Fields(RecordFields<ColorBlock>& f) {
    f("normalColor", &ColorBlock::normalColor);
    f("highlightedColor", &ColorBlock::highlightedColor);
    f("pressedColor", &ColorBlock::pressedColor);
    f("selectedColor", &ColorBlock::selectedColor);
    f("disabledColor", &ColorBlock::disabledColor);
    f("colorMultiplier", &ColorBlock::colorMultiplier);
    f("fadeDuration", &ColorBlock::fadeDuration);
  }
};

class Selectable : public Component {
 public:
  static void Reflect();

  enum class Transition { None = 0, ColorTint = 1 };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value);
  State currentState() const;
  // Colour the target graphic is tinted with in the current state.
  Color currentTint() const;
  void Select();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

 protected:
  void ApplyTint();
  bool m_pressed = false;
  bool m_hovered = false;
};

}  // namespace ke
