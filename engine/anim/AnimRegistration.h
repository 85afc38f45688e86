#pragma once
namespace ke {
// Registers Animator and Animation.
void RegisterAnimComponents();
}  // namespace ke
