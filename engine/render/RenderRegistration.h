#pragma once
namespace ke {
// Registers the render model's components and resets RenderSettings.
void RegisterRenderComponents();
}  // namespace ke
