/*
 * Holds an on/off state and settles each change with an optional group before showing it and
 * raising the event. A toggle is registered with its group while enabled.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/reflect/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace ke {

void Toggle::Reflect() {
  Registry::Class<Toggle, Selectable>("Toggle")
      .Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic)
      .Field("group", &Toggle::group)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group.get()) {
    g->RegisterToggle(this);
    // Silent: enabling a toggle that is already on switches the others off without events.
    if (isOn) g->NotifyToggleOn(this, false);
  }
  UpdateGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group.get()) old->UnregisterToggle(this);
  group = Ref<ToggleGroup>(g);
  // A toggle that is not active joins later, in OnEnable.
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    if (isOn) g->NotifyToggleOn(this, true);
  }
}

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn == value) return;
  isOn = value;
  ToggleGroup* g = group.get();
  if (g && isActiveAndEnabled()) {
    if (isOn) {
      // The others raise their off events before this one raises its on event.
      g->NotifyToggleOn(this, sendCallback);
    } else if (!g->allowSwitchOff && !g->AnyTogglesOn()) {
      isOn = true;  // the last one on stays on
      UpdateGraphic();
      return;
    }
  }
  UpdateGraphic();
  if (sendCallback) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
  if (e.button != 0 || !isActiveAndEnabled() || !interactable) return;
  SetIsOn(!isOn);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn ? 1.0f : 0.0f);
}

}  // namespace ke
