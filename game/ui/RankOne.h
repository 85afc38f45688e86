#pragma once
// One rung of the rank screen's ladder: its level, badge animation, the
// current-level and best-level markers and its gift, if any.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ke {
class Animator;
}

namespace kv {

class GiftUI;

class RankOne : public ke::Component {
 public:
  static void Reflect();

  int Level = 0;
  ke::Ref<ke::Animator> BadgeAnim;
  ke::Ref<ke::GameObject> HighestRankGO;
  ke::Ref<ke::GameObject> CurrentRankGO;
  ke::Ref<GiftUI> GiftGO;
};

}  // namespace kv
