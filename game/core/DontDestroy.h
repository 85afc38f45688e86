#pragma once
// Keeps its object (and the object's whole tree) alive across scene loads.
#include "engine/scene/Component.h"

namespace kv {

class DontDestroy : public ke::Component {
 public:
  void Awake() override;
  static void Reflect();
};

}  // namespace kv
