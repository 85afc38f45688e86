/*
 * Shows and hides a confirmation box around one flag, isClicking: OnClick sets it and opens the
 * box, Reset clears it and closes the box, and Update looks at mouse presses only while it is set.
 */
#include "game/player/ConfirmClickButton.h"

#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/EventSystem.h"

namespace kv {

void ConfirmClickButton::Reflect() {
  ke::Registry::Class<ConfirmClickButton, ke::Component>("ConfirmClickButton")
      .Field("onLongClick", &ConfirmClickButton::onLongClick)
      .Field("goBox", &ConfirmClickButton::goBox)
      .Field("btYes", &ConfirmClickButton::btYes)
      .Field("btNo", &ConfirmClickButton::btNo)
      .Field("isClicking", &ConfirmClickButton::isClicking)
      .Method("OnClick", &ConfirmClickButton::OnClick)
      .Method("OnYes", &ConfirmClickButton::OnYes)
      .Method("OnNo", &ConfirmClickButton::OnNo)
      .Method("Reset", &ConfirmClickButton::Reset);
}

void ConfirmClickButton::OnClick() {
  isClicking = true;
  if (goBox) goBox->SetActive(true);
}

// Leaves isClicking set, so Update keeps watching for outside presses until Reset is called.
void ConfirmClickButton::OnYes() { onLongClick.Invoke(); }

void ConfirmClickButton::OnNo() { Reset(); }

void ConfirmClickButton::Reset() {
  isClicking = false;
  if (goBox) goBox->SetActive(false);
}

void ConfirmClickButton::Update() {
  if (!isClicking || !ke::Input::GetMouseButtonDown(0)) return;
  ke::EventSystem* es = ke::EventSystem::current();
  ke::GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
  // Presses on these three objects are left to their own click handlers; closing here would hide
  // the box before a "yes" could arrive. No event system or no selection counts as outside.
  if (selected && (selected == gameObject || selected == btYes.get() || selected == btNo.get())) return;
  Reset();  // a tap elsewhere closes the box
}

}  // namespace kv
