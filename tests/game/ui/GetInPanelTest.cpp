// The get-in panel's choices for the enterable object the officer has in
// reach, and the choice buttons for a vehicle already driven away.
#include <string>
#include <vector>

#include "game/core/ManageMission.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/InteractionAirplane.h"
#include "game/player/InteractionBasejump.h"
#include "game/player/InteractionCar.h"
#include "game/vehicles/AircraftPhysics.h"
#include "tests/game/ui/DialogFixture.h"

namespace {

using kv::Config;
using PC = kv::Config::PlayerControlEnum;

// Puts an officer and his interaction component on one object beside the dialog. Tests change what
// is in reach through seat and read the result from the three choice buttons.
class GetInPanelTest : public kt::DialogTest {
 protected:
  void SetUp() override {
    kt::DialogTest::SetUp();
    Build();
    ke::GameObject* body = Make("Officer");
    seat = body->AddComponent<kv::CharacterInteraction>();
    officer = body->AddComponent<kv::Character>();
    officer->interaction = seat;
  }
  // Creates a new enterable of kind T and makes it the one in reach, replacing the previous one.
  // The vehicle may be null, as for a base jump.
  template <class T>
  T* InReach(kv::VehiclePhysics* v) {
    auto* o = Make("Enterable")->AddComponent<T>();
    o->thisVehicle = v;
    seat->currentInteractiveObject = o;
    return o;
  }
  // A missionId of 0 leaves CurrentMission unset, which stands for a vehicle with no mission.
  kv::VehiclePhysics* Parked(const std::string& name, int missionId, bool detached) {
    auto* v = Make(name)->AddComponent<kv::VehiclePhysics>();
    v->Name = name;
    v->isDetached = detached;
    if (missionId) {
      auto* m = Make("Mission")->AddComponent<kv::MissionOne>();
      m->Id = missionId;
      v->CurrentMission = m;
    }
    return v;
  }
  // The defaulted comparison covers all three flags, so one check also catches a button that is
  // shown in addition to the right one.
  struct Shown {
    bool freeOnly, missionOnly, both;
    bool operator==(const Shown&) const = default;
  };
  Shown Choices() const {
    return {On(d->GetInCarFreeflight), On(d->GetInCarMission), On(d->GetInCarMissionFreeflight)};
  }

  kv::Character* officer = nullptr;
  kv::CharacterInteraction* seat = nullptr;
};

TEST_F(GetInPanelTest, ChoicesForTheVehicleInReach) {
  struct Case {
    const char* what;
    int missionId;
    bool firstMissionWon;
    bool detached;
    Shown expected;
  };
  // Only mission 1 is held back until it has been won: its vehicle then offers the mission alone,
  // while mission 4 offers both even with mission 1 unwon. A detached vehicle loses its mission
  // choice, whatever its mission is.
  const std::vector<Case> cases = {
      {"first mission never won", 1, false, false, {false, true, false}},
      {"first mission won once", 1, true, false, {false, false, true}},
      {"another mission", 4, false, false, {false, false, true}},
      {"mission vehicle driven away", 4, false, true, {true, false, false}},
      {"no mission", 0, false, false, {true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written for every row, so the win stored by the second row does not carry over to the third.
    ke::Prefs::SetInt("mission_1", c.firstMissionWon ? 1 : 0);
    InReach<kv::InteractionAirplane>(Parked("Cessna", c.missionId, c.detached));
    d->GetInCarRefreshUI();
    EXPECT_EQ(Choices(), c.expected);
    EXPECT_EQ(d->GetInCarName->text, "Cessna");
    EXPECT_EQ(d->FreeFlight->text, "FREE\nFLIGHT");
  }
}

TEST_F(GetInPanelTest, CarsAreFreeRoamAndBaseJumpsOfferTheirMission) {
  InReach<kv::InteractionCar>(Parked("Pickup", 0, false));
  d->GetInCarRefreshUI();
  EXPECT_EQ(d->FreeFlight->text, "FREE\nROAM");
  EXPECT_EQ(Choices(), (Shown{true, false, false}));

  // There is no vehicle to take a name from here, so the title has to come from the kind of
  // interaction.
  auto* jump = InReach<kv::InteractionBasejump>(nullptr);
  d->GetInCarRefreshUI();
  EXPECT_EQ(d->GetInCarName->text, "Base Jump");
  EXPECT_EQ(Choices(), (Shown{false, true, false}));

  // Nothing in reach any more: the panel is left as it was.
  (void)jump;
  seat->currentInteractiveObject = nullptr;
  // The marker text would be replaced if the refresh went on without an object in reach.
  d->GetInCarName->text = "kept";
  d->GetInCarRefreshUI();
  EXPECT_EQ(d->GetInCarName->text, "kept");
}

// A vehicle driven away from its spot is taken again at once: free roam
// counts from 0 outside missions and not at all during one.
TEST_F(GetInPanelTest, DrivenAwayVehicleIsTakenWithoutTheChooser) {
  InReach<kv::InteractionAirplane>(Parked("Cessna", 0, true));
  // The pass with 0 goes first and leaves the count at 0, so the -1 of the second pass must have
  // been written by its own call.
  for (int missionStep : {0, 1}) {
    SCOPED_TRACE(missionStep);
    Config::Step = 5;
    Config::MissionStep = missionStep;
    d->OnClickGoSelection(false);
    EXPECT_EQ(Config::Step, 5);
    EXPECT_EQ(maps->FreeflightVehicleDistance, missionStep ? -1.0f : 0.0f);
  }
}

TEST_F(GetInPanelTest, OfficerSeesThePanelStatusAndHisSpeedOnTheHud) {
  // While the get-in button shows, the officer's jump button stays away.
  hub->goJumpBTChar = Make("JumpBT");
  officer->Status = kv::Character::StatusEnum::Ground;
  d->GetInOutCarUI(1);
  officer->JumpButtonWait();
  EXPECT_FALSE(hub->goJumpBTChar->activeSelf());
  d->GetInOutCarUI(0);
  // Switched off by hand so that the button can only be on again because JumpButtonWait found
  // status 0.
  hub->goJumpBTChar->SetActive(false);
  officer->JumpButtonWait();
  EXPECT_TRUE(hub->goJumpBTChar->activeSelf());
  d->GetInOutCarUI(1);
  Config::PlayerControl = Config::PlayerControlEnum::Character;
  // On foot the readout uses another factor than in a vehicle: 2 shows as 6, where a vehicle's 10
  // shows as 40. The distance uses the same scale, 2 m x 0.003 = 0.006, but the free-roam count
  // stays at 0 although it is running.
  officer->Speed = 2.0f;
  maps->FreeflightVehicleDistance = 0.0f;
  Config::StatDistance = 0.0f;
  d->RefreshHud(1.0f);
  EXPECT_EQ(d->SpeedText->text, "6");
  EXPECT_NEAR(Config::StatDistance, 0.006f, 1e-6f);
  EXPECT_EQ(maps->FreeflightVehicleDistance, 0.0f);
}

// Off solid ground (an airplane afloat, a boat on water) the officer is
// respawned at the nearest spot instead of stepping out.
TEST_F(GetInPanelTest, GettingOutOnWaterRespawnsTheOfficer) {
  Make("MissionManager")->AddComponent<kv::ManageMission>();
  struct Case {
    const char* what;
    PC kind;
    bool afloat;
    bool respawned;
  };
  const std::vector<Case> cases = {
      {"airplane on water", PC::Airplane, true, true},
      {"airplane on the ground", PC::Airplane, false, false},
      {"boat on water", PC::Boat, true, true},
      {"boat at the quay", PC::Boat, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ke::GameObject* go = Make("Vehicle");
    // Kept inactive so that the status set below is not touched by the vehicle's own set-up.
    go->SetActive(false);
    // The two kinds keep their water state in different fields: an airplane in Status, a boat in
    // GroundType.
    if (c.kind == PC::Airplane) {
      auto* plane = go->AddComponent<kv::AircraftPhysics>();
      plane->Status = c.afloat ? kv::AircraftPhysics::StatusEnum::Water : kv::AircraftPhysics::StatusEnum::Ground;
      hub->MyVehicle = vehicle = plane;
    } else {
      hub->MyVehicle = vehicle = go->AddComponent<kv::VehiclePhysics>();
      vehicle->GroundType = c.afloat ? Config::GroundEnum::Water : Config::GroundEnum::Ground;
    }
    Config::PlayerControl = c.kind;
    // A respawn shows as a different character object, so the old pointer is kept only to be
    // compared.
    ke::GameObject* before = Config::MyCharacterGO.get();
    // Clears the status left by the previous row; otherwise a repeated status would be ignored.
    d->ResetStatusInterractCar();
    d->OnClickGetOutCar();
    EXPECT_EQ(Config::MyCharacterGO.get() != before, c.respawned);
    EXPECT_EQ(d->currentStatusInterrractCar, 0);
    Step(1);
  }
}

TEST_F(GetInPanelTest, GettingOutWhileDeadIsIgnored) {
  maps->FreeflightVehicleDistance = 3.0f;
  officer->Status = kv::Character::StatusEnum::Dead;
  // Status 2 offers the get-out button, so being dead is what stops the click. An accepted click
  // would have set the status to 0 and the distance to -1.
  d->GetInOutCarUI(2);
  d->OnClickGetOutCar();
  EXPECT_EQ(d->currentStatusInterrractCar, 2);
  EXPECT_EQ(maps->FreeflightVehicleDistance, 3.0f);
}

}  // namespace
