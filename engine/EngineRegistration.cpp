#include "engine/EngineRegistration.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiRegistration.h"

namespace ke {

void RegisterEngineComponents() {
  Registry::Class<Component, Component>("Component");
  Registry::Class<Transform, Component>("Transform");
  RegisterUiComponents();
}

}  // namespace ke
