#pragma once

namespace kv {

// Registers the vehicle classes (bases before the classes built on them).
void RegisterVehicleComponents();

}  // namespace kv
