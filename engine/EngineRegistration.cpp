#include "engine/EngineRegistration.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"

namespace ke {

void RegisterEngineComponents() {
  Registry::Class<Component, Component>("Component");
  Registry::Class<Transform, Component>("Transform");
}

}  // namespace ke
