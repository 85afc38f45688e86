#pragma once
namespace ke {
// Registers the engine's own component classes (Transform, physics, render,
// UI...). Safe to call more than once.
void RegisterEngineComponents();
}  // namespace ke
