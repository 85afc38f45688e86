/*
 * Keeps the list of registered toggles and switches the others off when one reports that it is on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/reflect/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace ke {

void ToggleGroup::Reflect() {
  Registry::Class<ToggleGroup, Component>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

// Repeated registration is harmless, as a toggle is listed once.
void ToggleGroup::RegisterToggle(Toggle* t) {
  for (auto& r : m_toggles)
    if (r.get() == t) return;
  m_toggles.push_back(Ref<Toggle>(t));
}

// Also drops references that have become empty.
void ToggleGroup::UnregisterToggle(Toggle* t) {
  m_toggles.erase(
      std::remove_if(m_toggles.begin(), m_toggles.end(), [t](const Ref<Toggle>& r) { return !r || r.get() == t; }),
      m_toggles.end());
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& r : m_toggles)
    if (r) out.push_back(r.get());
  return out;
}

// toggles() returns a copy, so a callback may register or unregister toggles without disturbing
// this loop.
void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
  for (Toggle* other : toggles())
    if (other != t && other->isOn) {
      other->isOn = false;  // bypass the group rule: one is on now
      if (Graphic* g = other->graphic.get()) g->CrossFadeAlpha(0.0f);
      if (sendCallback) other->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : toggles())
    if (t->isOn) return true;
  return false;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool keep = allowSwitchOff;
  // Without this, Toggle::Set would turn the last active toggle back on. The previous rule is
  // restored after the loop.
  allowSwitchOff = true;
  for (Toggle* t : toggles()) t->Set(false, sendCallback);
  allowSwitchOff = keep;
}

}  // namespace ke
