#include "game/player/CtrlPadCarX.h"

#include "engine/reflect/Registry.h"

namespace kv {

void CtrlPadCarX::Reflect() {
  ke::Registry::Class<CtrlPadCarX, ke::Component>("CtrlPadCarX")
      .Field("position", &CtrlPadCarX::position)
      .Field("targetPosition", &CtrlPadCarX::targetPosition)
      .Field("status", &CtrlPadCarX::status)
      .Method("Reset", &CtrlPadCarX::Reset);
}

void CtrlPadCarX::Reset() {
  position = 0.0f;
  targetPosition = 0.0f;
  status = 0;
}

}  // namespace kv
