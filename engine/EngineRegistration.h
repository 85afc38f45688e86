#pragma once
namespace ke {
// Registers the engine's own component classes (Transform, physics, render,
// UI...). Safe to call more than once.
void RegisterEngineComponents();
// Tests: a fresh engine and every engine-wide setting back to its start value
// (prefs on an empty store, input, device, clock, random seed, physics layer
// matrix and gravity, render and audio settings, the template cache).
void ResetEngineForTests();
}  // namespace ke
