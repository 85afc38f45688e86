#pragma once
// The rank ladder (Config::MyRankManager): 12 levels of 2000 points, the
// points a result or a hidden star is worth, and each level's badge and
// title (scene data, index = level).
#include <string>
#include <vector>

#include "engine/reflect/JsonFields.h"
#include "engine/scene/Component.h"

namespace kv {

struct RankItem {
  std::string img;   // badge sprite
  std::string name;  // rank title
  static void Fields(ke::RecordFields<RankItem>& f) {
    f("img", &RankItem::img);
    f("name", &RankItem::name);
  }
};

class RankManager : public ke::Component {
 public:
  static void Reflect();

  static constexpr int PALIER_RANK = 2000;
  static constexpr int NB_RANK = 12;
  static constexpr int LOSTMISSION_RANK = 400;
  static constexpr int LOSTFREE_RANK = 400;
  static constexpr int STARHIDE_RANK = 300;
  static constexpr int STARMISSION_RANK = 150;
  static constexpr int kTopRank = PALIER_RANK * NB_RANK;

  void Awake() override;
  void OnDestroy() override;

  // Level 0..11 of a number of rank points.
  static int GetPalierFromRank(int rank);
  // Raises the best rank to the current one (saved at once); true when the
  // current rank is at least the best (equal counts).
  static bool CheckHighRank();
  // The level's entry; an empty one when the scene lists fewer levels.
  static const RankItem& Item(int level);

  std::vector<RankItem> AllRank;
};

}  // namespace kv
