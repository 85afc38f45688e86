#pragma once
// One call at start registers every class of the game (one function per
// subsystem folder), after the engine's own classes.
namespace kv {
void RegisterAllGameComponents();
}
