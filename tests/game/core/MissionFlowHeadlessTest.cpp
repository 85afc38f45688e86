// A mission record driven headless from get-in to a win, to a loss and back
// to free roam, by a script that keeps the mission-script contract: it
// starts on the first frame that shows mission step 1, acts only at step 1,
// and reports its result through the flow.
#include <gtest/gtest.h>

#include "engine/reflect/Registry.h"
#include "tests/game/core/MissionSceneFixture.h"

namespace {

using kv::Config;
using Zone = kv::Config::AirportEnum;

struct ContractScript : ke::Component {
  bool onceStartMission = false;
  bool isFinnished = false;
  float Timeleft = 2.0f;
  bool succeed = true;
  void Update() override {
    if (!onceStartMission && Config::MissionStep == 1) onceStartMission = true;
    if (!onceStartMission || Config::Step != 1 || isFinnished) return;
    Timeleft -= ke::Time::deltaTime;
    if (Timeleft > 0.0f) return;
    isFinnished = true;
    if (succeed) {
      Config::MyAirplaneMaps->MissionStayInCar = true;
      Config::MyAirplaneMaps->winGetStar = 1;
      Invoke("ShowWin", 2.5f);
      Config::Step = 9;
    } else {
      Config::MyAirplaneMaps->LostExplication = "You take too much time...";
      Config::LostDirectShow = true;
      Config::myMissionManager->LostMission();
    }
  }
  void ShowWin() { Config::myMissionManager->WinMission(); }
};

class MissionFlowHeadlessTest : public kt::MissionSceneTest {
 public:
  void SetUp() override {
    MissionSceneTest::SetUp();
    ke::Registry::Class<ContractScript, ke::Component>("ContractScript").Method("ShowWin", &ContractScript::ShowWin);
  }
};

TEST_F(MissionFlowHeadlessTest, GetInToWinToLossAndBackToFreeRoam) {
  Build({{1, Zone::City, {0, 0, 0}}, {2, Zone::City, {300, 0, 0}}, {3, Zone::City, {600, 0, 0}}});
  EXPECT_EQ(Config::Step, 5);
  EXPECT_EQ(Config::MissionStep, 0);
  EXPECT_TRUE(Mission(1)->isAvailable && Mission(2)->isAvailable && !Mission(3)->isAvailable);

  auto* script = Make("Script")->AddComponent<ContractScript>();
  GetInWithMission(Mission(1));
  EXPECT_EQ(Config::Step, 8);
  Simulate(1.0f);
  flow->BeginMission();
  EXPECT_FALSE(maps->isChooseMission);
  Simulate(3.0f);  // no input yet: the timer stands still
  EXPECT_FLOAT_EQ(script->Timeleft, 2.0f);
  Config::Step = 1;  // the player's first input
  Simulate(2.1f);
  EXPECT_EQ(Config::Step, 9);
  EXPECT_EQ(winShown(), 0);
  Simulate(2.6f);
  EXPECT_EQ(winShown(), 1);
  EXPECT_EQ(Config::MissionStep, 2);
  // The win screen paid the moment its panel showed.
  EXPECT_EQ(ke::Prefs::GetInt("mission_1", 0), 3);
  EXPECT_GT(Config::RANK, 0);
  EXPECT_EQ(ke::Prefs::GetInt("rank", -1), Config::RANK);
  flow->Continue();
  EXPECT_EQ(Config::Step, 5);
  EXPECT_EQ(Config::MissionStep, 0);
  EXPECT_EQ(maps->CurrentMission.get(), nullptr);
  EXPECT_EQ(Mission(1)->nbStars, 3);
  EXPECT_TRUE(Mission(3)->isAvailable);  // the won mission frees its zone's place

  // Second run: the time runs out.
  script->onceStartMission = false;
  script->isFinnished = false;
  script->Timeleft = 1.0f;
  script->succeed = false;
  GetInWithMission(Mission(2));
  Simulate(1.0f);
  flow->BeginMission();
  Step(1);
  Config::Step = 1;
  Simulate(1.1f);
  EXPECT_EQ(Config::Step, 6);
  EXPECT_EQ(lostShown(), 1);
  EXPECT_TRUE(lostWhileRunning());
  EXPECT_EQ(maps->LostExplication, "You take too much time...");
  flow->Respawn(true, false, false);  // retry at mission 2's spot
  EXPECT_NEAR(OfficerPos().x, 300.0f, 1e-3);
  EXPECT_EQ(Config::Step, 5);
  EXPECT_EQ(Config::MissionStep, 0);
  EXPECT_FALSE(ke::Prefs::HasKey("mission_2"));
}

}  // namespace
