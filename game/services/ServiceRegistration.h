#pragma once

namespace kv {

// Registers the publisher-service components.
void RegisterServiceComponents();

}  // namespace kv
