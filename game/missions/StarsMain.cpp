/*
 * Keeps the list of hidden stars and pays for each one found. Awake gathers the stars and loads
 * the saved count, ActiveAllStars shows or hides them as a group, and GetOneMore, called by a star
 * being taken, saves the count, spawns the effects and adds the rewards. The count is stored apart
 * from the per-star flags, which StarsOne writes itself.
 */
#include "game/missions/StarsMain.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/core/Config.h"
#include "game/missions/StarsOne.h"

namespace kv {

using ke::Prefs;

void StarsMain::Awake() {
  allStars.clear();
  for (StarsOne* s : gameObject->GetComponentsInChildren<StarsOne>(false)) allStars.push_back(s);
  findStars = Prefs::GetInt("findstars", 0);
}

void StarsMain::ActiveAllStars(bool yes) {
  for (auto& ref : allStars) {
    StarsOne* s = ref.get();
    if (!s) continue;
    // A star already taken stays hidden when the group is shown again.
    s->gameObject->SetActive(yes && s->Available);
  }
  gameObject->SetActive(yes);
}

void StarsMain::GetOneMore(const glm::vec3& pos) {
  ++findStars;
  Prefs::SetInt("findstars", findStars);
  Prefs::Save();

  if (!balloonExplode.empty()) {
    if (ke::GameObject* burst = ke::Instantiate(balloonExplode, pos + glm::vec3(0, 0.5f, 0), transform->rotation())) {
      // Only the x scale is read, so the burst is uniform: a scale of 2 gives 0.6 on each axis.
      const float s = 0.3f * transform->localScale().x;
      burst->transform->SetLocalScale(glm::vec3(s));
    }
  }
  lastPopupText = "Police Stars\n" + std::to_string(findStars) + " / 90";
  if (!FindBonusUi.empty()) {
    if (ke::GameObject* popup = ke::Instantiate(FindBonusUi)) ke::Object::Destroy(popup, 8.0f);
  }

  // No upper cap here: the win screen's 24000 limit does not apply to stars.
  Config::RANK += STARHIDE_RANK;
  // The best rank only moves up: at rank 1000 with a best of 1200, one star gives 1300 and the
  // best becomes 1300.
  if (Config::RANK > Config::HIGHESTRANK) {
    Config::HIGHESTRANK = Config::RANK;
    Prefs::SetInt("highrank", Config::HIGHESTRANK);
  }
  Config::STARS += 1;
  Prefs::SetInt("stars", Config::STARS);
  Prefs::SetInt("rank", Config::RANK);
  Prefs::Save();
  Invoke("LaunchCoinAnim", 0.6f);
}

void StarsMain::LaunchCoinAnim() {
  if (!goAddCoins.empty()) ke::Instantiate(goAddCoins);
}

void StarsMain::Reflect() {
  ke::Registry::Class<StarsMain, ke::Component>("StarsMain")
      .Field("balloonExplode", &StarsMain::balloonExplode)
      .Field("FindBonusUi", &StarsMain::FindBonusUi)
      .Field("goAddCoins", &StarsMain::goAddCoins)
      .Method("ActiveAllStars", &StarsMain::ActiveAllStars)
      .Method("LaunchCoinAnim", &StarsMain::LaunchCoinAnim);
}

}  // namespace kv
