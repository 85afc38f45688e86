#pragma once
// A base-jump point: only offered (before any vehicle); the get-in panel
// launches its mission, the officer never walks to it.
#include "game/player/InteractiveObject.h"

namespace kv {

class MissionOne;

class InteractionBasejump : public InteractiveObject {
 public:
  static void Reflect();

  ke::Ref<MissionOne> thisMission;
};

}  // namespace kv
