#pragma once
// A car door's sounds, played by the events of its "DoorIn" and "DoorOut" clips.
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace ke {
class AudioSource;
}

namespace kv {

class CarDoor : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  void PlayOpenDoorSound();
  void PlayCloseDoorSound();

  ke::AudioClipPtr doorOpenSound;
  ke::AudioClipPtr doorCloseSound;
  ke::Ref<ke::AudioSource> source;
};

}  // namespace kv
