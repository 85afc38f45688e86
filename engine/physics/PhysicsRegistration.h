#pragma once

namespace ke {

// Registers the physics components (bases first) and puts the global physics
// settings (gravity, layer matrix, trigger queries) back to their defaults.
void RegisterPhysicsComponents();

}  // namespace ke
