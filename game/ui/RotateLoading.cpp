/*
 * Turns its transform about z each frame by Speed times the frame time; a Speed of 90 makes a full
 * turn in four seconds.
 */
#include "game/ui/RotateLoading.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace kv {

void RotateLoading::Update() { transform->Rotate(glm::vec3(0.0f, 0.0f, ke::Time::deltaTime * Speed)); }

void RotateLoading::Reflect() {
  ke::Registry::Class<RotateLoading, ke::Component>("RotateLoading").Field("Speed", &RotateLoading::Speed);
}

}  // namespace kv
