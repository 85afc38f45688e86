#include "engine/EngineRegistration.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderRegistration.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiRegistration.h"

namespace ke {

void RegisterEngineComponents() {
  Registry::Class<Component, Component>("Component");
  Registry::Class<Transform, Component>("Transform");
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterAnimComponents();
  RegisterAudioComponents();
  RegisterUiComponents();
}

}  // namespace ke
