#pragma once
// A spinning loading icon: turns about the screen axis on game time.
#include "engine/scene/Component.h"

namespace kv {

class RotateLoading : public ke::Component {
 public:
  static void Reflect();
  void Update() override;
  float Speed = 0.0f;  // degrees per second
};

}  // namespace kv
