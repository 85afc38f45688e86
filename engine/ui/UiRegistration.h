#pragma once
namespace ke {
// Registers the canvas classes (bases first).
void RegisterUiComponents();
}  // namespace ke
