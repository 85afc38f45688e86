/*
 * Gives a star its one-time pick-up, remembered across runs under a key built from ID. Start hides
 * a star whose key is set; a trigger contact from an accepted layer leads to Take, which pays
 * through StarsMain, then saves the key and hides the object.
 */
#include "game/missions/StarsOne.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/missions/StarsMain.h"

namespace kv {

void StarsOne::Start() {
  myStars = GetComponentInParent<StarsMain>();
  // IDs must differ between stars: two stars with ID 7 would share the key "star-7", and taking
  // one would hide the other at its next Start.
  if (ke::Prefs::GetInt("star-" + std::to_string(ID), 0) != 0) {
    Available = false;
    gameObject->SetActive(false);
  } else {
    Available = true;
  }
}

void StarsOne::OnTriggerEnter(ke::Collider* other) {
  if (!other || !other->gameObject) return;
  const int layer = other->gameObject->layer;
  if (layer != 8 && layer != 12) return;
  Take();
}

bool StarsOne::Take() {
  if (!Available) return false;
  // Cleared first: a second collider of the same vehicle in the same step pays nothing.
  Available = false;
  if (StarsMain* stars = myStars.get()) stars->GetOneMore(transform->position());
  ke::Prefs::SetInt("star-" + std::to_string(ID), 1);
  ke::Prefs::Save();
  gameObject->SetActive(false);
  return true;
}

void StarsOne::Reflect() {
  ke::Registry::Class<StarsOne, ke::Component>("StarsOne")
      .Field("ID", &StarsOne::ID);
}

}  // namespace kv
