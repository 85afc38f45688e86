#pragma once
// Statistics manager singleton; `isPaidAppVersion` marks the ad-free edition.
#include "engine/scene/Component.h"

namespace kv {

class STATZR_Manager : public ke::Component {
 public:
  static inline ke::Ref<STATZR_Manager> instance;
  bool isPaidAppVersion = false;

  void Awake() override;
  void OnDestroy() override;

  static void Reflect();
};

}  // namespace kv
