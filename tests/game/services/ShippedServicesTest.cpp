// The services as shipped: the play scene's start-up creates the services
// object from its template, the first launch schedules the three timed
// notifications, and a mission played through the flow leaves its screens
// and results in the analytics log a tester reads.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/VornikPlugin.h"
#include "engine/storage/Prefs.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionOne.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/STATZR_Manager.h"
#include "game/services/VornikCore.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ServicesFixture.h"

namespace {

using kv::Config;

class ShippedServicesTest : public kt::GameTest {
 protected:
  // (name, first parameter's name, its value as text) of each event line.
  std::vector<std::vector<std::string>> LoggedEvents() {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(dataFolder.path + "/analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded() || j["kind"] != "event") continue;
      std::vector<std::string> e{j["name"].get<std::string>()};
      for (auto& [k, v] : j["parameters"].items()) {
        e.push_back(k);
        e.push_back(v.is_string() ? v.get<std::string>() : v.dump());
      }
      out.push_back(e);
    }
    return out;
  }
  kt::OwnDataFolder dataFolder;
};

TEST_F(ShippedServicesTest, PlayingAMissionLogsItsScreensAndResults) {
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
  ke::GameObject* services = ke::GameObject::Find("ThirdParty");
  ASSERT_TRUE(services);
  EXPECT_TRUE(services->GetComponent<kv::FirebaseManager>());
  EXPECT_TRUE(services->GetComponent<kv::FirebaseAnalyticsManager>());
  EXPECT_TRUE(services->GetComponent<kv::VornikCore>());
  ASSERT_TRUE(services->GetComponent<kv::STATZR_Manager>());
  EXPECT_EQ(services->GetComponent<kv::STATZR_Manager>()->request(), nullptr) << "no statistics host is configured";

  // First launch: marked, and the three notifications are on the list.
  EXPECT_EQ(ke::Prefs::GetInt("FirstLaunchZR"), 1);
  const auto pending = ke::VornikPlugin::PendingNotifications();
  ASSERT_EQ(pending.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pending[i].id, i + 1);

  ASSERT_TRUE(kt::PumpUntil([this] { Step(1); }, [] { return kv::FirebaseManager::IsInitialised(); }));
  Simulate(1.0f);

  kv::AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  kv::ManageMission* flow = Config::myMissionManager.get();
  ASSERT_TRUE(maps && flow && !maps->AllMissions.empty());
  kv::MissionOne* mission = maps->AllMissions.front().get();
  const std::string label = "mission_" + std::to_string(mission->Id);

  // Won: launched, begun, and ended by the mission as its script does.
  maps->isChooseMission = true;
  maps->GetInVehicle(mission);
  Simulate(1.0f);
  flow->BeginMission();
  Step(2);
  flow->WinMission();
  Step(2);
  flow->Continue();
  Simulate(1.5f);

  // Failed: the same mission again, then a crash in free roam.
  maps->isChooseMission = true;
  maps->GetInVehicle(mission);
  Simulate(1.0f);
  flow->BeginMission();
  Step(2);
  flow->LostMission();
  Step(2);
  flow->Continue();
  Simulate(1.5f);
  flow->BeginFreeflight();
  flow->LostMission();
  Step(2);

  std::vector<std::vector<std::string>> results, screens;
  for (auto& e : LoggedEvents()) {
    if (e[0] == "won" || e[0] == "failed") results.push_back({e[0], e[1]});
    if (e[0] == "screen_view") screens.push_back(e);
  }
  EXPECT_EQ(results,
            (std::vector<std::vector<std::string>>{{"won", label}, {"failed", label}, {"failed", "freeflight_crash"}}));
  int missionScreens = 0, roamScreens = 0;
  for (auto& s : screens) {
    missionScreens += s[2] == label;
    roamScreens += s[2] == "freeflight";
  }
  EXPECT_EQ(missionScreens, 2);
  EXPECT_GE(roamScreens, 1);
  for (const std::string& e : errors) EXPECT_EQ(e.find("nalytics"), std::string::npos) << e;
}

TEST_F(ShippedServicesTest, SecondLaunchTouchesNoNotification) {
  ke::Prefs::SetInt("FirstLaunchZR", 1);
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("FreeFlight"));
  EXPECT_TRUE(ke::VornikPlugin::PendingNotifications().empty());
  for (auto& c : ke::VornikPlugin::Calls()) {
    EXPECT_NE(c.method, "SendNotification");
    EXPECT_NE(c.method, "CancelNotification");
  }
}

}  // namespace
