/*
 * Turns pointer and lifecycle events into a tint on a target graphic. Handlers update the pressed
 * and hovered flags and then call ApplyTint, which derives the state afresh through currentState
 * and currentTint. No state is stored, so a change to a flag or to interactable shows once
 * ApplyTint runs.
 */
#include "engine/ui/Selectable.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace ke {

void Selectable::Reflect() {
  Registry::Class<Selectable, Component>("Selectable")
      .Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("colors", &Selectable::colors)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Method("Select", &Selectable::Select);
}

void Selectable::Awake() {
  // The fallback has to be filled in before ApplyTint, which does nothing without a target.
  if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject->GetComponent<Graphic>());
  ApplyTint();
}

void Selectable::OnEnable() { ApplyTint(); }

// Clears both flags so that a press or hover does not carry over to the next enable.
void Selectable::OnDisable() {
  m_pressed = m_hovered = false;
  ApplyTint();
}

void Selectable::SetInteractable(bool value) {
  interactable = value;
  // The hover flag is kept, so switching back on under the pointer shows Highlighted again.
  if (!value) m_pressed = false;
  ApplyTint();
}

// The order of the tests is the priority: Disabled hides a press, a press hides a hover, and a
// hover hides selection.
Selectable::State Selectable::currentState() const {
  if (!interactable) return State::Disabled;
  if (m_pressed) return State::Pressed;
  if (m_hovered) return State::Highlighted;
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject)
    return State::Selected;
  return State::Normal;
}

Color Selectable::currentTint() const {
  Color c = colors.normalColor;
  switch (currentState()) {
    case State::Normal:
      c = colors.normalColor;
      break;
    case State::Highlighted:
      c = colors.highlightedColor;
      break;
    case State::Pressed:
      c = colors.pressedColor;
      break;
    case State::Selected:
      c = colors.selectedColor;
      break;
    case State::Disabled:
      c = colors.disabledColor;
      break;
  }
  return c * colors.colorMultiplier;
}

void Selectable::ApplyTint() {
  if (transition != Transition::ColorTint) return;
  if (Graphic* g = targetGraphic.get()) g->SetTint(currentTint());
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject);
}

void Selectable::OnPointerDown(const PointerEventData& e) {
  if (e.button != 0) return;
  if (interactable) {
    Select();
    m_pressed = true;
  }
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  if (e.button != 0) return;
  m_pressed = false;
  ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  m_hovered = true;
  ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  m_hovered = false;
  ApplyTint();
}

}  // namespace ke
