#pragma once
// AudioListener: the ears (usually on the main camera). `pause` holds every
// source that does not ignore it; `volume` scales everything. Both start
// fresh with each engine start.
#include <vector>

#include "engine/scene/Component.h"

namespace ke {

class AudioListener : public Component {
 public:
  static inline bool pause = false;
  static inline float volume = 1.0f;

  // The first enabled listener on an active object.
  static AudioListener* active();

  AudioListener() = default;
  ~AudioListener() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect();
};

}  // namespace ke
