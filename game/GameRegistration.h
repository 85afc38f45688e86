#pragma once
// One call at start registers every class of the game (one function per
// subsystem folder), after the engine's own classes.
namespace kv {
void RegisterAllGameComponents();
// Tests: the game's state (Config), every hook still waiting for its class,
// the service stand-ins' records and events, on top of the engine's reset.
void ResetForTests();
}  // namespace kv
