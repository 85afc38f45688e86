#pragma once
// ToggleGroup: at most one of its toggles is on; with allowSwitchOff false
// the one that is on cannot be clicked off.
#include <vector>

#include "engine/scene/Component.h"

namespace ke {

class Toggle;

class ToggleGroup : public Component {
 public:
  static void Reflect();

  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // Turns the group's other toggles off.
  void NotifyToggleOn(Toggle* t, bool sendCallback);
  bool AnyTogglesOn() const;
  void SetAllTogglesOff(bool sendCallback = true);
  std::vector<Toggle*> toggles() const;

 private:
  std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace ke
