/*
 * Maps rank points to the twelve ladder levels and records the best rank ever reached. The scene's
 * instance publishes itself through Config in Awake, and the static Item reads the level entries
 * through that pointer.
 */
#include "game/ui/RankManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/storage/Prefs.h"
#include "game/core/Config.h"

namespace kv {

void RankManager::Awake() {
  Config::MyRankManager = this;
  if (int(AllRank.size()) != NB_RANK)
    ke::Log::Error("RankManager.Awake - " + std::to_string(AllRank.size()) + " rank entries on " + gameObject->name +
                   ", expected " + std::to_string(NB_RANK));
}

void RankManager::OnDestroy() {
  // Only the registered instance clears the pointer, so a manager that has since taken over stays
  // registered.
  if (Config::MyRankManager.get() == this) Config::MyRankManager = nullptr;
}

// 5300 points give 2.65, so level 2; 24000 or more would give 12 and is clamped to 11.
int RankManager::GetPalierFromRank(int rank) {
  // Single precision as the level rule asks; floor keeps negatives at level 0 after the clamp.
  const int level = int(std::floor(float(rank) / float(PALIER_RANK)));
  return std::clamp(level, 0, NB_RANK - 1);
}

bool RankManager::CheckHighRank() {
  if (Config::RANK < Config::HIGHESTRANK) return false;
  Config::HIGHESTRANK = Config::RANK;
  ke::Prefs::SetInt("highrank", Config::HIGHESTRANK);
  ke::Prefs::Save();
  return true;
}

// The shared empty entry outlives the call, so the returned reference is valid even without a
// manager.
const RankItem& RankManager::Item(int level) {
  static const RankItem kNone;
  RankManager* m = Config::MyRankManager.get();
  if (!m || level < 0 || size_t(level) >= m->AllRank.size()) return kNone;
  return m->AllRank[size_t(level)];
}

void RankManager::Reflect() {
  ke::Registry::Class<RankManager, ke::Component>("RankManager").Field("AllRank", &RankManager::AllRank);
}

}  // namespace kv
