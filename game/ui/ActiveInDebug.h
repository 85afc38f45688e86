#pragma once
// Keeps its object only in debug builds (Config::DEBUG): scenes hide the
// developer panels with it.
#include "engine/scene/Component.h"

namespace kv {

class ActiveInDebug : public ke::Component {
 public:
  static void Reflect();
  void Awake() override;
};

}  // namespace kv
