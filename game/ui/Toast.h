#pragma once
// One toast: removes its object 3.5 s of real time after it was created, so
// it also goes away while time is stopped (pause, shop).
#include "engine/scene/Component.h"

namespace ke {
class Text;
}

namespace kv {

class Toast : public ke::Component {
 public:
  static void Reflect();
  static constexpr float kLifetime = 3.5f;

  void Awake() override;
  ke::Coroutine DestroyLater();

  ke::Ref<ke::Text> toastText;
};

}  // namespace kv
