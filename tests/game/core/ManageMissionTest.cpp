// The mission flow: step and mission-step transitions, the respawn place
// rules, and the mended result faults (a late win over the lost screen, a
// retry without a current mission, continuing with a dead officer).
#include <gtest/gtest.h>

#include "game/missions/OnePoliceMission.h"
#include "game/missions/PoliceMissionManager.h"
#include "tests/game/core/MissionSceneFixture.h"

namespace {

using kv::Config;
using Zone = kv::Config::AirportEnum;

// Test double whose overrides only store or count the call, so a test can see that the flow
// restarted the vehicle without any driving.
struct RecordingVehicle : kv::VehiclePhysics {
  float cap = -1.0f;
  int lifted = 0;
  int started = 0;
  void SetMaxSpeed(float s) override { cap = s; }
  void SetMaxSpeedInit() override { ++lifted; }
  void StartAll() override { ++started; }
};

// Gives the flow tests a common map: three missions in different zones and one plain spot, 500
// along both axes. The spots lie so far apart that the nearest one is never in doubt. Tests drive
// the flow directly and read the result back from the global step, the mission step and the
// officer's position.
class ManageMissionTest : public kt::MissionSceneTest {
 public:
  void BuildThree() {
    Build({{1, Zone::City, {0, 0, 0}}, {2, Zone::Port, {1000, 0, 0}}, {3, Zone::Lake, {0, 0, 1000}}},
          {{500, 0, 500}});
  }
};

// The rows form one story on a single scene: each event starts from the state the row before it
// left, so their order matters and a row cannot be moved or run alone.
TEST_F(ManageMissionTest, StepTransitionsOfAMission) {
  BuildThree();
  struct Row {
    const char* event;
    // A plain function pointer takes only lambdas that capture nothing, so the fixture is handed
    // in as an argument.
    void (*act)(ManageMissionTest&);
    int step, missionStep;
  };
  // launch -> loading -> begin -> win -> continue, then launch -> lost -> retry / respawn / continue.
  const Row rows[] = {
      {"launch", [](ManageMissionTest& t) { t.GetInWithMission(t.Mission(2)); }, 8, 3},
      {"begin", [](ManageMissionTest& t) { t.flow->BeginMission(); }, 5, 1},
      {"win", [](ManageMissionTest& t) { t.flow->WinMission(); }, 9, 2},
      {"late loss after win", [](ManageMissionTest& t) { t.flow->LostMission(); }, 9, 2},
      {"continue", [](ManageMissionTest& t) { t.flow->Continue(); }, 5, 0},
      {"launch again", [](ManageMissionTest& t) { t.GetInWithMission(t.Mission(2)); }, 8, 3},
      {"lost while loading", [](ManageMissionTest& t) { t.flow->LostMission(); }, 6, 2},
      {"retry", [](ManageMissionTest& t) { t.flow->Respawn(true, false, false); }, 5, 0},
      {"lost in free roam", [](ManageMissionTest& t) { t.flow->LostMission(); }, 6, 2},
      {"respawn", [](ManageMissionTest& t) { t.flow->Respawn(false, false, false); }, 5, 0},
      {"lost again", [](ManageMissionTest& t) { t.flow->LostMission(); }, 6, 2},
      {"continue after loss", [](ManageMissionTest& t) { t.flow->Continue(); }, 5, 0},
      {"free-roam get-in", [](ManageMissionTest& t) { t.maps->GetInVehicle(nullptr); }, 5, 0},
  };
  for (const Row& r : rows) {
    r.act(*this);
    EXPECT_EQ(Config::Step, r.step) << r.event;
    EXPECT_EQ(Config::MissionStep, r.missionStep) << r.event;
  }
  Step(1);  // the win panel shows on the frame after the win
  EXPECT_EQ(winShown(), 1);
  // Four rows report a loss, but the one after the win is refused and must not open the screen.
  // That leaves the losses while loading, in free roam and after the respawn.
  EXPECT_EQ(lostShown(), 3);
}

TEST_F(ManageMissionTest, DelayedWinNeverOpensOverTheLostScreen) {
  BuildThree();
  GetInWithMission(Mission(1));
  flow->BeginMission();
  // Step 1 stands for the player's first input; BeginMission alone only reaches step 5.
  Config::Step = 1;
  flow->LostMission();
  ASSERT_EQ(Config::Step, 6);
  maps->Invoke("ShowWin", 2.5f);  // the script's win display, scheduled before the crash
  // Three seconds run past the 2.5 second delay, so the scheduled win does fire and has to be
  // turned away by the flow, not merely still be waiting.
  Simulate(3.0f);
  EXPECT_EQ(Config::Step, 6);
  EXPECT_EQ(Config::MissionStep, 2);
  EXPECT_EQ(winShown(), 0);
}

TEST_F(ManageMissionTest, LossReportsWhetherAMissionWasRunning) {
  BuildThree();
  flow->LostMission();  // free roam
  EXPECT_FALSE(lostWhileRunning());
  // Leaves the lost step for free roam, so that the second loss starts from a running mission and
  // not from a screen that is already open.
  flow->Continue();
  GetInWithMission(Mission(1));
  flow->BeginMission();
  flow->LostMission();
  EXPECT_TRUE(lostWhileRunning());
}

// A position near a mission leads to that mission's officer point: (10, 3, 990) is about 14 from
// mission 3 at (0, 0, 1000), so z becomes 1000 - 5 = 995. The plain spot has no such offset and is
// used as it stands.
TEST_F(ManageMissionTest, FirstStartPlacesTheOfficerAtTheFirstMissionOrTheSavedPosition) {
  struct Case {
    const char* name;
    glm::vec3 saved;
    glm::vec3 expected;  // officer point = spot + (0, 0, -5)
  } cases[] = {
      {"fresh install", {0, 0, 0}, {0, 0, -5}},
      {"saved near mission 3", {10, 3, 990}, {0, 0, 995}},
      {"saved near the plain spot", {480, 0, 470}, {500, 0, 500}},
  };
  for (const Case& c : cases) {
    kt::GameTest::TearDown();
    SetUp();
    // The saved position has to be stored before the scene is built, because the officer is placed
    // while the flow starts up. Written later, it would have no effect on this row.
    ke::Prefs::SetFloat("lastposX", c.saved.x);
    ke::Prefs::SetFloat("lastposY", c.saved.y);
    ke::Prefs::SetFloat("lastposZ", c.saved.z);
    BuildThree();
    const glm::vec3 p = OfficerPos();
    EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.name;
    EXPECT_NEAR(p.z, c.expected.z, 1e-3) << c.name;
    EXPECT_EQ(Config::Step, 5) << c.name;
    EXPECT_EQ(Config::PlayerControl, Config::PlayerControlEnum::Character) << c.name;
    EXPECT_FALSE(Config::isRestarting);
  }
}

TEST_F(ManageMissionTest, NextMissionPlaceIsTheFirstUnplayedOrTheNearestMission) {
  BuildThree();
  ke::Prefs::SetInt("mission_1", 3);
  // One star is enough to count as played. Mission 3 has no stored result, which makes it the
  // first unplayed one, with its officer point at z = 995.
  ke::Prefs::SetInt("mission_2", 1);
  flow->Respawn(false, false, true);
  EXPECT_NEAR(OfficerPos().z, 995.0f, 1e-3);

  // Runs to NbMission and not just to the three missions built here, so that no mission number is
  // left unplayed.
  for (int m = 1; m <= Config::NbMission; ++m) ke::Prefs::SetInt("mission_" + std::to_string(m), 3);
  // Every mission played: the mission nearest the camera (at the origin here).
  flow->Respawn(false, false, true);
  EXPECT_NEAR(OfficerPos().x, 0.0f, 1e-3);
  EXPECT_NEAR(OfficerPos().z, -5.0f, 1e-3);
}

TEST_F(ManageMissionTest, RetryPlacesTheOfficerAtTheCurrentMissionOrFallsThrough) {
  BuildThree();
  GetInWithMission(Mission(2));
  flow->LostMission();
  flow->Respawn(true, false, false);
  // Mission 2 stands at x = 1000, far from the camera. Landing there shows that the retry went by
  // the current mission and not by the nearest spot.
  EXPECT_NEAR(OfficerPos().x, 1000.0f, 1e-3);
  EXPECT_EQ(maps->CurrentMission.get(), nullptr);  // the reset cleared it

  // A second retry has no current mission: no crash, nearest spot to the camera.
  flow->Respawn(true, false, false);
  EXPECT_NEAR(OfficerPos().x, 0.0f, 1e-3);
  EXPECT_NEAR(OfficerPos().z, -5.0f, 1e-3);
}

TEST_F(ManageMissionTest, NearestSpotSearchKeepsTheEarlierOnTiesAndSkipsFlaggedSpots) {
  Build({{1, Zone::City, {100, 0, 0}}}, {{0, 0, 50}, {50, 0, 0}, {10, 0, 10}});
  // Spots in order: mission 1 (100,0,0), (0,0,50), (50,0,0), (10,0,10).
  ke::Transform* t = flow->FindClosestSpawnFromPos({0, 0, 0});
  // Seen from the origin the distances are about 100, 50, 50 and 14, so the last spot in the list
  // wins.
  EXPECT_EQ(t->position(), glm::vec3(10, 0, 10));
  // Index 3 is the (10, 0, 10) spot that has just won. Flagging it leaves the two spots at
  // distance 50 to compete.
  maps->AllSpawn[3]->DontCareRespawnChoice = true;
  t = flow->FindClosestSpawnFromPos({0, 0, 0});
  EXPECT_EQ(t->position(), glm::vec3(0, 0, 50));  // tie with (50,0,0): the earlier wins
  // The first spot is the starting candidate even when flagged.
  maps->AllSpawn[0]->DontCareRespawnChoice = true;
  t = flow->FindClosestSpawnFromPos({100, 0, 0});
  // The flagged first spot is only 5 away and the next one 50. If the flag ruled it out as the
  // starting candidate too, (50, 0, 0) would come back instead.
  EXPECT_EQ(t->position(), glm::vec3(100, 0, -5));
}

TEST_F(ManageMissionTest, OfficerNumberIsClampedAndTheOldOfficerReplaced) {
  BuildThree();
  // 9 and -2 lie outside the range of officers and must still yield a complete one; 4 is the
  // ordinary case.
  for (int stored : {9, -2, 4}) {
    Config::CHARACTER = stored;
    // Kept only for comparing addresses. The object is gone after the next frame, so this pointer
    // must not be followed.
    ke::GameObject* old = Config::MyCharacterGO.get();
    flow->Respawn(false, false, false);
    Step(1);
    EXPECT_NE(Config::MyCharacterGO.get(), nullptr);
    EXPECT_NE(Config::MyCharacterGO.get(), old);
    EXPECT_EQ(Config::MyCharacterGO->name, "Character");
    ASSERT_TRUE(Config::MyCharacter);
    EXPECT_EQ(Config::MyCharacter->gameObject->layer, 12) << "the officer's body";
  }
  int officers = 0;
  for (ke::GameObject* go : ke::Engine::Get().activeScene()->AllObjects())
    if (go->name == "Character") ++officers;
  // Three respawns have run by now; an officer that was not destroyed would still carry the name
  // and raise the count.
  EXPECT_EQ(officers, 1);
}

TEST_F(ManageMissionTest, RespawnDestroysDrivenAwayVehicles) {
  BuildThree();
  AddDetachedVehicle("CarA");
  AddDetachedVehicle("CarB");
  flow->Respawn(false, false, false);
  // Destroyed objects leave the scene in the course of a frame, so the container is checked only
  // after one has run.
  Step(1);
  EXPECT_EQ(container->transform->childCount(), 0u);
}

// Three results are continued one after the other on the same scene. Each flag must be cleared
// when it is used, or it would decide the next result as well.
TEST_F(ManageMissionTest, ContinueFollowsTheResultFlags) {
  BuildThree();
  auto* car = container->AddComponent<RecordingVehicle>();
  hub->MyVehicle = car;

  // Stay in the car: the vehicle restarts, no get-out.
  GetInWithMission(Mission(1));
  flow->BeginMission();
  maps->MissionStayInCar = true;
  flow->WinMission();
  flow->Continue();
  EXPECT_EQ(car->started, 1);
  EXPECT_FALSE(maps->MissionStayInCar);
  EXPECT_FALSE(flow->IsInvoking("GetOutCar"));

  // Neither flag: the officer gets out one second later.
  flow->WinMission();
  flow->Continue();
  EXPECT_TRUE(flow->IsInvoking("GetOutCar"));
  // Just over the one second delay, so the pending get-out has run and is no longer scheduled.
  Simulate(1.1f);
  EXPECT_FALSE(flow->IsInvoking("GetOutCar"));

  // Must respawn: a new officer.
  ke::GameObject* before = Config::MyCharacterGO.get();
  maps->MissionMustRepawn = true;
  flow->WinMission();
  flow->Continue();
  EXPECT_FALSE(maps->MissionMustRepawn);
  EXPECT_NE(Config::MyCharacterGO.get(), before);
}

TEST_F(ManageMissionTest, ContinueRespawnsAnOfficerWhoDiedAfterTheResult) {
  BuildThree();
  GetInWithMission(Mission(1));
  flow->BeginMission();
  flow->WinMission();
  // e.g. run over while the win screen waited
  ASSERT_TRUE(Config::MyCharacter);
  Config::MyCharacter->Status = kv::Character::StatusEnum::Dead;
  // With the player still in the car and neither result flag set, Continue would normally schedule
  // the get-out. The dead officer has to take precedence: a new one is placed at once and control
  // returns to the character.
  Config::PlayerControl = Config::PlayerControlEnum::Car;
  ke::GameObject* dead = Config::MyCharacterGO.get();
  flow->Continue();
  EXPECT_NE(Config::MyCharacterGO.get(), dead);
  EXPECT_FALSE(flow->IsInvoking("GetOutCar"));
  EXPECT_EQ(Config::PlayerControl, Config::PlayerControlEnum::Character);
  EXPECT_EQ(Config::Step, 5);
}

TEST_F(ManageMissionTest, PoliceCallWinKeepsThePlayerInTheVehicleAndALossEndsTheCall) {
  BuildThree();
  auto* police = Make("Police")->AddComponent<kv::PoliceMissionManager>();
  auto* call = Make("Call")->AddComponent<kv::OnePoliceMission>();
  call->Type = Config::PoliceMissionType::GoA;
  police->LaunchMission(call);
  police->OnClickAcceptMission();
  police->MissionOK();
  EXPECT_EQ(Config::Step, 9);
  // The call sets this flag itself when it is won, which is why the Continue below schedules no
  // get-out.
  EXPECT_TRUE(maps->MissionStayInCar);
  EXPECT_EQ(police->CurrentMission.get(), nullptr);
  EXPECT_EQ(Config::MissionStep, 0);  // the call's end
  flow->Continue();
  EXPECT_FALSE(flow->IsInvoking("GetOutCar"));

  // The same call object is launched a second time, which works because the win above cleared the
  // manager's current mission.
  police->LaunchMission(call);
  police->OnClickAcceptMission();
  police->MissionFailed();
  EXPECT_EQ(Config::Step, 6);
  EXPECT_FALSE(Config::LostDirectShow) << "the lost screen took the flag and opens at once";
  Step(1);
  EXPECT_TRUE(lost->IsInvoking("ExpWon")) << "the panel opened on the next frame, its reveal is running";
  EXPECT_TRUE(lostWhileRunning());
  EXPECT_EQ(police->CurrentMission.get(), nullptr);
}

}  // namespace
