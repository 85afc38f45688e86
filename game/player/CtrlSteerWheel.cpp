#include "game/player/CtrlSteerWheel.h"

#include "engine/reflect/Registry.h"

namespace kv {

void CtrlSteerWheel::Reflect() {
  ke::Registry::Class<CtrlSteerWheel, ke::Component>("CtrlSteerWheel")
      .Field("position", &CtrlSteerWheel::position)
      .Field("status", &CtrlSteerWheel::status)
      .Field("wheelAngle", &CtrlSteerWheel::wheelAngle)
      .Field("maximumAngle", &CtrlSteerWheel::maximumAngle)
      .Field("wheelFreeSpeed", &CtrlSteerWheel::wheelFreeSpeed)
      .Method("Reset", &CtrlSteerWheel::Reset);
}

void CtrlSteerWheel::Reset() {
  position = 0.0f;
  status = 0;
  wheelAngle = 0.0f;
}

}  // namespace kv
