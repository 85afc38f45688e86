/*
 * Registers a ladder rung's level, markers, badge animation and gift by name; RankUI reads them to
 * light the rung and hand out its gift.
 */
#include "game/ui/RankOne.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Registry.h"
#include "game/ui/GiftUI.h"

namespace kv {

void RankOne::Reflect() {
  ke::Registry::Class<RankOne, ke::Component>("RankOne")
      .Field("Level", &RankOne::Level)
      .Field("BadgeAnim", &RankOne::BadgeAnim)
      .Field("HighestRankGO", &RankOne::HighestRankGO)
      .Field("CurrentRankGO", &RankOne::CurrentRankGO)
      .Field("GiftGO", &RankOne::GiftGO);
}

}  // namespace kv
