#pragma once

namespace kv {

// Registers the in-game screen classes (panel manager, briefing, toasts,
// canvas fitting and small screen helpers).
void RegisterUiComponents();

}  // namespace kv
