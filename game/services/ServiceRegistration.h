#pragma once

namespace kv {

// Registers the publisher-service components.
void RegisterServiceComponents();
// Back to the state of a fresh run: the services' statics, their desktop
// stand-ins and their worker threads (joined). Tests call it per case.
void ResetServicesForTests();

}  // namespace kv
