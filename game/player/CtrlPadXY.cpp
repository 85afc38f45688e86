#include "game/player/CtrlPadXY.h"

#include "engine/reflect/Registry.h"

namespace kv {

void CtrlPadXY::Reflect() {
  ke::Registry::Class<CtrlPadXY, ke::Component>("CtrlPadXY")
      .Field("position", &CtrlPadXY::position)
      .Field("status", &CtrlPadXY::status)
      .Field("targetPosition", &CtrlPadXY::targetPosition)
      .Method("Reset", &CtrlPadXY::Reset);
}

void CtrlPadXY::Reset() {
  position = glm::vec2(0.0f);
  targetPosition = glm::vec2(0.0f);
  status = 0;
}

}  // namespace kv
