#pragma once
// On a car's corner collider: the next point of the walk round the car (the
// last corner names the door's start collider).
#include "engine/scene/Component.h"

namespace ke {
class Collider;
}

namespace kv {

class InterractiveCheck : public ke::Component {
 public:
  static void Reflect();

  ke::Ref<ke::Collider> nextCheck;
};

}  // namespace kv
