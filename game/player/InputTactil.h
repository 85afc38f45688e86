#pragma once
// Points touch layouts in scene data at the tilt reader; no behaviour of its own.
#include "engine/scene/Component.h"
#include "game/player/InputGyro.h"

namespace kv {

class InputTactil : public ke::Component {
 public:
  static void Reflect();

  ke::Ref<InputGyro> inGyro;
};

}  // namespace kv
