#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace ke {

void RegisterAudioComponents() {
  // Registration runs once per engine start: the listener starts unpaused.
  AudioListener::pause = false;
  AudioListener::volume = 1.0f;
  AudioSource::Reflect();
  AudioListener::Reflect();
}

}  // namespace ke
