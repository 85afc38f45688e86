/*
 * Registers the component with its one scene-data reference, inGyro; nothing else runs here.
 */
#include "game/player/InputTactil.h"

#include "engine/reflect/Registry.h"

namespace kv {

void InputTactil::Reflect() {
  ke::Registry::Class<InputTactil, ke::Component>("InputTactil").Field("inGyro", &InputTactil::inGyro);
}

}  // namespace kv
