#pragma once

namespace kv {

// Registers the mission components (police calls, hidden stars).
void RegisterMissionComponents();

}  // namespace kv
