/*
 * Plays a door's opening and closing sounds through the audio source on the same object. Awake
 * looks the source up, and the two play methods, registered by name, do nothing when the source or
 * their clip is missing.
 */
#include "game/player/CarDoor.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"

namespace kv {

void CarDoor::Reflect() {
  ke::Registry::Class<CarDoor, ke::Component>("CarDoor")
      .Field("doorOpenSound", &CarDoor::doorOpenSound)
      .Field("doorCloseSound", &CarDoor::doorCloseSound)
      .Method("PlayOpenDoorSound", &CarDoor::PlayOpenDoorSound)
      .Method("PlayCloseDoorSound", &CarDoor::PlayCloseDoorSound);
}

void CarDoor::Awake() { source = GetComponent<ke::AudioSource>(); }

void CarDoor::PlayOpenDoorSound() {
  if (ke::AudioSource* s = source.get(); s && doorOpenSound) s->PlayOneShot(doorOpenSound);
}

void CarDoor::PlayCloseDoorSound() {
  if (ke::AudioSource* s = source.get(); s && doorCloseSound) s->PlayOneShot(doorCloseSound);
}

}  // namespace kv
