/*
 * Tests whether an event handler's owner can still be called.
 */
#include "engine/scene/Event.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ke {

bool EventOwnerAlive(const std::shared_ptr<ObjectLife>& life) {
  if (!life || !life->ptr) return false;
  const Object* o = life->ptr;
  if (o->IsDestroyPending()) return false;
  // A component's flag is separate from its GameObject's, so both are checked.
  if (auto* c = dynamic_cast<const Component*>(o))
    if (c->gameObject && c->gameObject->IsDestroyPending()) return false;
  return true;
}

}  // namespace ke
