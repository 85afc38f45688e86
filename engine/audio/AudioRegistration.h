#pragma once
namespace ke {
// Registers the audio components and resets the listener's pause and volume.
void RegisterAudioComponents();
}  // namespace ke
