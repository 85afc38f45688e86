#include "game/core/MissionLinks.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace kv {

void MissionLinks::ResetForTests() {
  ChangeControl = nullptr;
  ControlledVehicle = nullptr;
  ClearControlledVehicles = nullptr;
  ShowLoadingMission = nullptr;
  ResetParaglider = nullptr;
  OfficerDead = nullptr;
  MapRatio = nullptr;
  CameraTarget = nullptr;
}

glm::vec3 MissionLinks::CameraPosition() {
  const auto& life = Config::MyCamera.lifeRecord();
  auto* cam = life && life->ptr ? dynamic_cast<ke::Component*>(life->ptr) : nullptr;
  return cam && cam->transform ? cam->transform->position() : glm::vec3(0.0f);
}

bool MissionLinks::CallOn(ke::Object* target, const std::string& method, const ke::MethodArg& arg) {
  auto* c = target ? dynamic_cast<ke::Component*>(target) : nullptr;
  if (!c || !c->classInfo()) return false;
  const ke::MethodInfo* m = c->classInfo()->FindMethod(method);
  if (!m || !m->call) return false;
  m->call(c, arg);
  return true;
}

bool MissionLinks::CallComponent(ke::GameObject* go, const std::string& className, const std::string& method,
                                 const ke::MethodArg& arg) {
  if (!go) return false;
  return CallOn(go->GetComponent(className), method, arg);
}

}  // namespace kv
