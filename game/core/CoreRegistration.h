#pragma once
// Registers every component class of game/core (called once at start from
// kv::RegisterAllGameComponents).
namespace kv {
void RegisterCoreComponents();
}
