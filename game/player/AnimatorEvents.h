#pragma once
// On the officer's model: the animation events of the seat animations call
// these by name, and they pass on to the officer's seat interaction.
#include "engine/scene/Component.h"

namespace kv {

class Character;

class AnimatorEvents : public ke::Component {
 public:
  static void Reflect();

  void StartInteraction();
  void RetrieveControlToCharacter();
  void PlayInteractionAudio();

  ke::Ref<Character> character;
};

}  // namespace kv
