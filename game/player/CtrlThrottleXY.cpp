#include "game/player/CtrlThrottleXY.h"

#include "engine/reflect/Registry.h"

namespace kv {

void CtrlThrottleXY::Reflect() {
  ke::Registry::Class<CtrlThrottleXY, ke::Component>("CtrlThrottleXY")
      .Field("position", &CtrlThrottleXY::position)
      .Field("status", &CtrlThrottleXY::status)
      .Field("SpeedPadTarget", &CtrlThrottleXY::SpeedPadTarget)
      .Method("Reset", &CtrlThrottleXY::Reset);
}

void CtrlThrottleXY::Reset() {
  position = glm::vec2(0.0f);
  status = 0;
}

}  // namespace kv
