#pragma once
// The hidden-star hunt: the stars (StarsOne children) are shown in free roam
// and hidden during story missions; taking one pays a star and rank points
// and saves at once, so quitting right after keeps it.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kv {

class StarsOne;

class StarsMain : public ke::Component {
 public:
  // Rank points per hidden star (the rank ladder's STARHIDE_RANK).
  static constexpr int STARHIDE_RANK = 300;

  std::vector<ke::Ref<StarsOne>> allStars;
  std::string balloonExplode;  // burst template
  std::string FindBonusUi;     // popup template; destroys itself after 8 s
  std::string goAddCoins;      // HUD reward animation template
  int findStars = 0;

  // Run-time: the last popup's star line ("Police Stars\n" + found + " / 90").
  std::string lastPopupText;

  void Awake() override;

  void ActiveAllStars(bool yes);
  void GetOneMore(const glm::vec3& pos);
  void LaunchCoinAnim();

  static void Reflect();
};

}  // namespace kv
