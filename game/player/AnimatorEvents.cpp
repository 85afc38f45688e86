/*
 * Forwards animation events to the officer's CharacterInteraction. Each handler looks the seat up
 * again when its event arrives and keeps no copy, so a change of officer or seat takes effect at
 * the next event.
 */
#include "game/player/AnimatorEvents.h"

#include "engine/reflect/Registry.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"

namespace kv {

namespace {

// Null when the officer or its interaction is missing; the handlers then drop the event.
CharacterInteraction* SeatOf(const ke::Ref<Character>& officer) {
  Character* c = officer.get();
  return c ? c->interaction.get() : nullptr;
}

}  // namespace

// The method names have to match the names stored in the animation events.
void AnimatorEvents::Reflect() {
  ke::Registry::Class<AnimatorEvents, ke::Component>("AnimatorEvents")
      .Field("character", &AnimatorEvents::character)
      .Method("StartInteraction", &AnimatorEvents::StartInteraction)
      .Method("RetrieveControlToCharacter", &AnimatorEvents::RetrieveControlToCharacter)
      .Method("PlayInteractionAudio", &AnimatorEvents::PlayInteractionAudio);
}

void AnimatorEvents::StartInteraction() {
  if (CharacterInteraction* seat = SeatOf(character)) seat->StartInteraction();
}

void AnimatorEvents::RetrieveControlToCharacter() {
  if (CharacterInteraction* seat = SeatOf(character)) seat->RetrieveControlToCharacter();
}

void AnimatorEvents::PlayInteractionAudio() {
  if (CharacterInteraction* seat = SeatOf(character)) seat->PlayInteractionAudio();
}

}  // namespace kv
