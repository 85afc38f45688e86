#pragma once
// The shipped play scene loaded headless, with the result screens, the rank
// ladder and the chooser as the scene holds them, frames stepped at a fixed
// 0.02 s. The advertising manager is the game's own class on the run-long
// services object, initialised and scripted through its stand-in backend.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionOne.h"
#include "game/services/AdMob_Manager.h"
#include "game/ui/LostGui.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/WinGui.h"
#include "tests/support/GameFixture.h"

namespace kt {

class ResultSceneTest : public GameTest {
 protected:
  // Loads the play scene and lets the spots around the start park their vehicles.
  void Load() {
    ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
    Simulate(1.0f);
    dialogs = kv::Config::MyManageDialog.get();
    ASSERT_TRUE(dialogs && dialogs->myWinGui && dialogs->myLostGui) << "the play scene carries its result screens";
    win = dialogs->myWinGui.get();
    lost = dialogs->myLostGui.get();
    maps = kv::Config::MyAirplaneMaps.get();
    flow = kv::Config::myMissionManager.get();
    ASSERT_TRUE(maps && flow && !maps->AllMissions.empty());
    mission = maps->AllMissions.front().get();
  }

  // Progress as saved by an earlier run; the scene's start-up reads it.
  static void SaveProgress(int rank, int best, int stars, int coins) {
    ke::Prefs::SetInt("rank", rank);
    ke::Prefs::SetInt("highrank", best);
    ke::Prefs::SetInt("stars", stars);
    ke::Prefs::SetInt("coins", coins);
    ke::Prefs::Save();
  }

  // The mission is taken at its spot and begun from the briefing's go.
  void BeginMission(kv::MissionOne* m) {
    maps->isChooseMission = true;
    maps->GetInVehicle(m);
    Simulate(1.0f);
    flow->BeginMission();
    kv::Config::Step = 1;  // the player's first input
  }

  // Runs a mission script's end the way the scripts do: the delayed call by name.
  void MissionSucceeds() { maps->Invoke("ShowWin", 0.0f); }

  // The game's ad manager on the services object, initialised; a reward
  // advert is loaded when `rewardReady`.
  kv::AdMob_Manager* Ads(bool rewardReady = true) {
    ke::GameObject* services = ke::GameObject::Find("ThirdParty");
    if (!services) services = Make("ThirdParty");
    auto* ads = services->GetComponent<kv::AdMob_Manager>();
    if (!ads) ads = services->AddComponent<kv::AdMob_Manager>();
    Step(1);
    ads->InitializeAdMob();
    Step(1);
    if (!ads->rewardIsReady.empty()) ads->rewardIsReady[0] = rewardReady;
    return ads;
  }

  // The button under `root` wired to `method` (with a bool argument `arg` when given).
  static ke::Button* Wired(ke::GameObject* root, const std::string& method, const bool* arg = nullptr) {
    if (!root) return nullptr;
    for (ke::Button* b : root->GetComponentsInChildren<ke::Button>(true))
      for (const ke::PersistentCall& c : b->onClick.calls)
        if (c.methodName == method && (!arg || (std::get_if<bool>(&c.arg) && *std::get_if<bool>(&c.arg) == *arg)))
          return b;
    return nullptr;
  }
  // A player's tap: nothing while the button is hidden or not interactable.
  static bool Tap(ke::Button* b) {
    if (!b || !b->gameObject->activeInHierarchy() || !b->interactable) return false;
    b->Press();
    return true;
  }
  static bool Tap(const ke::Ref<ke::Button>& b) { return Tap(b.get()); }

  kv::ManageDialog* dialogs = nullptr;
  kv::WinGui* win = nullptr;
  kv::LostGui* lost = nullptr;
  kv::AirplaneMaps* maps = nullptr;
  kv::ManageMission* flow = nullptr;
  kv::MissionOne* mission = nullptr;
};

}  // namespace kt
