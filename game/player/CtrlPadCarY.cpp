#include "game/player/CtrlPadCarY.h"

#include "engine/reflect/Registry.h"

namespace kv {

void CtrlPadCarY::Reflect() {
  ke::Registry::Class<CtrlPadCarY, ke::Component>("CtrlPadCarY")
      .Field("position", &CtrlPadCarY::position)
      .Field("status", &CtrlPadCarY::status)
      .Method("Reset", &CtrlPadCarY::Reset);
}

void CtrlPadCarY::Reset() {
  position = 0.0f;
  status = 0;
}

}  // namespace kv
