#pragma once
// Marks the small trigger at a seat: standing in it, the officer gets in
// without walking.
#include "engine/scene/Component.h"

namespace kv {

class InterractiveStart : public ke::Component {
 public:
  static void Reflect();
};

}  // namespace kv
