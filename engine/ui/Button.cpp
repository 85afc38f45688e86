/*
 * Clicks from the event system and direct calls meet in Press, which invokes onClick only while
 * the button is active, enabled and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/PointerEventData.h"

namespace ke {

void Button::Reflect() {
  Registry::Class<Button, Selectable>("Button").Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

void Button::OnPointerClick(const PointerEventData& e) {
  if (e.button != 0) return;
  Press();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !interactable) return;
  onClick.Invoke();
}

}  // namespace ke
