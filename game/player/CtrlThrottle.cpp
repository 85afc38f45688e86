#include "game/player/CtrlThrottle.h"

#include "engine/reflect/Registry.h"

namespace kv {

void CtrlThrottle::Reflect() {
  ke::Registry::Class<CtrlThrottle, ke::Component>("CtrlThrottle")
      .Field("positionY", &CtrlThrottle::positionY)
      .Field("status", &CtrlThrottle::status)
      .Field("SpeedPadTarget", &CtrlThrottle::SpeedPadTarget)
      .Method("Reset", &CtrlThrottle::Reset);
}

void CtrlThrottle::Reset() {
  positionY = 0.0f;
  status = 0;
}

}  // namespace kv
