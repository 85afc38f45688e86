#pragma once
// Toggle: an on/off switch; a click flips it (within its group's rules) and
// raises onValueChanged with the new state. `graphic` (the check mark) is
// shown only while on.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace ke {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
 public:
  static void Reflect();

  bool isOn = true;
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  UiEventOf<bool> onValueChanged;

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& e) override;

  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  void Set(bool value, bool sendCallback);
  void SetGroup(ToggleGroup* g);

 private:
  void UpdateGraphic();
};

}  // namespace ke
