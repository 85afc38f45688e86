#pragma once

namespace kv {

// Registers the player-control classes: camera, control switching, input, officer.
void RegisterPlayerComponents();

}  // namespace kv
