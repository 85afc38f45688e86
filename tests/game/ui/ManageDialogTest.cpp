/*
 * Exercises the dialog as the switchboard between the heads-up display, the menu overlays, the
 * shop and rank screens and the vehicle buttons. Most tests build the fixture, set the shared
 * Config state, call the dialog or let frames run, and then read back panels, labels and counters.
 * The free-roam distance in maps runs through many of them: 0 or more is a ride being counted, -1
 * is none. Time scale, audio pause and Config are global, so cases set the values they depend on
 * first.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/core/MissionLinks.h"
#include "game/core/Utils.h"
#include "game/ui/MapGui.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/ToolSpeed.h"
#include "game/vehicles/AircraftPhysics.h"
#include "game/vehicles/HelicopterPhysics.h"
#include "tests/game/ui/DialogFixture.h"

namespace {

using kv::Config;
using kv::ManageDialog;
using PC = kv::Config::PlayerControlEnum;
using ManageDialogTest = kt::DialogTest;

TEST_F(ManageDialogTest, StartShowsTheHudOnlyAndStopsTheFreeRoamCount) {
  Config::STARS = 12;
  Config::COINS = 1234567;
  // Building without running the start leaves room to plant a running count of 3, which the first
  // frame must then stop.
  Build(false);
  maps->FreeflightVehicleDistance = 3.0f;
  Step(1);
  EXPECT_TRUE(On(d->CanvasUI));
  EXPECT_TRUE(On(d->CanvasIngame));
  EXPECT_FALSE(On(d->CanvasMenu));
  EXPECT_FALSE(On(d->CanvasShop) || On(d->CanvasRank) || On(d->CanvasSelection));
  EXPECT_EQ(maps->FreeflightVehicleDistance, -1.0f);
  EXPECT_EQ(d->currentStatusInterrractCar, 0);
  EXPECT_TRUE(On(d->TimeClock));
  EXPECT_EQ(d->txtStarsMenu->text, "12 / 150");
  EXPECT_EQ(d->txtCashMenu->text, kv::Utils::FormatSpaceNumber(int64_t(1234567)));
  EXPECT_EQ(Config::MyManageDialog.get(), d);
}

// Each overlay switch shows its own panel alone over the menu canvas and
// hides the heads-up display; hiding it brings the display back.
TEST_F(ManageDialogTest, OverlaysAreExclusiveAndHidingBringsTheHudBack) {
  Build();
  struct Case {
    const char* method;
    // A function instead of a pointer, so the panel is read from the dialog at the moment of the
    // check.
    std::function<ke::GameObject*()> panel;
  };
  const std::vector<Case> cases = {
      {"showLoadingMission", [&] { return d->LoadingMission.get(); }},
      {"showPause", [&] { return d->PauseUI.get(); }},
      {"showLost", [&] { return d->LostUI.get(); }},
      {"showWin", [&] { return d->WinUI.get(); }},
      {"showPauseLowFps", [&] { return d->PauseLowFpsUI.get(); }},
  };
  std::vector<ke::GameObject*> all = {d->LoadingMission.get(), d->LostUI.get(), d->WinUI.get(), d->PauseUI.get(),
                                      d->PauseLowFpsUI.get()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    for (auto* p : all) p->SetActive(true);  // another overlay was left up
    // The switch is called by its name, so this also fails when a name is not bound to a method.
    ASSERT_TRUE(kv::MissionLinks::CallOn(d, c.method, true));
    for (auto* p : all) EXPECT_EQ(p->activeSelf(), p == c.panel());
    EXPECT_TRUE(On(d->CanvasMenu));
    EXPECT_FALSE(On(d->CanvasIngame));

    ASSERT_TRUE(kv::MissionLinks::CallOn(d, c.method, false));
    for (auto* p : all) EXPECT_FALSE(p->activeSelf());
    EXPECT_FALSE(On(d->CanvasMenu));
    EXPECT_TRUE(On(d->CanvasIngame));
  }
}

TEST_F(ManageDialogTest, HidingTheWinPanelRefreshesTheLabels) {
  Build();
  d->showWin(true);
  // The coins change while the panel is up, so the label can only be right if hiding the panel
  // refreshes it.
  Config::COINS = 900;
  d->showWin(false);
  EXPECT_EQ(d->txtCashMenu->text, "900");
}

// The shop and the rank screen stop time and audio, keep the step they
// interrupted in LastStep and give it back on close, leaving the heads-up
// display as it was.
TEST_F(ManageDialogTest, ShopAndRankScreenSaveAndRestoreTheStep) {
  Build();
  struct Case {
    const char* method;
    int openStep;
    int startStep;
    bool muted;
    std::function<ke::GameObject*()> canvas;
  };
  // The muted rows guard the way back: closing must return audio to the player's own mute setting,
  // not simply turn it on. The differing start steps show that the step is remembered and not a
  // fixed value.
  const std::vector<Case> cases = {
      {"OnCickShopBT", 4, 12, false, [&] { return d->CanvasShop.get(); }},
      {"OnCickShopBT", 4, 1, true, [&] { return d->CanvasShop.get(); }},
      {"OnCickRankBT", 44, 5, false, [&] { return d->CanvasRank.get(); }},
      {"OnCickRankBT", 44, 1, true, [&] { return d->CanvasRank.get(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " from step " + std::to_string(c.startStep));
    Config::Step = c.startStep;
    // Cleared so that a value kept from the previous row cannot pass for the step saved by this
    // opening.
    Config::LastStep = 0;
    Config::muteAll = c.muted;
    ke::AudioListener::pause = c.muted;
    ASSERT_TRUE(kv::MissionLinks::CallOn(d, c.method, true));
    EXPECT_EQ(Config::Step, c.openStep);
    EXPECT_EQ(Config::LastStep, c.startStep);
    // With time scale 0 scaled time stands still, so closing has to set it back to 1 or the game
    // would stay frozen.
    EXPECT_EQ(ke::Time::timeScale, 0.0f);
    EXPECT_TRUE(ke::AudioListener::pause);
    EXPECT_TRUE(c.canvas()->activeSelf());
    EXPECT_TRUE(On(d->CanvasIngame));
    EXPECT_FALSE(On(d->CanvasMenu));

    ASSERT_TRUE(kv::MissionLinks::CallOn(d, c.method, false));
    EXPECT_EQ(Config::Step, c.startStep);
    EXPECT_EQ(ke::Time::timeScale, 1.0f);
    EXPECT_EQ(ke::AudioListener::pause, c.muted);
    EXPECT_FALSE(c.canvas()->activeSelf());
  }
}

TEST_F(ManageDialogTest, RankBadgeFollowsMissionModeMapAndPoliceCalls) {
  Build();
  d->PoliceMissionUI = Panel("PoliceMissionUI", false);
  d->ActiveMission(true);
  EXPECT_FALSE(On(d->RankBadge));
  d->ActiveMission(false);
  EXPECT_TRUE(On(d->RankBadge));

  // The map button works out the badge anew from MissionStep: 1 hides it, 0 brings it back.
  Config::MissionStep = 1;
  d->OnClickMapBT();
  EXPECT_FALSE(On(d->RankBadge));
  Config::MissionStep = 0;
  d->OnClickMapBT();
  EXPECT_TRUE(On(d->RankBadge));

  d->MissionPoliceStart();
  EXPECT_TRUE(On(d->PoliceMissionUI));
  EXPECT_FALSE(On(d->RankBadge));
  auto* map = Panel("Map")->AddComponent<kv::MapGui>();
  d->myMap = map;
  map->isMaxMap = true;  // the full map stays over the badge's place
  // Ending the call would normally bring the badge back; with the full map open it must stay
  // hidden.
  d->MissionPoliceEnd();
  EXPECT_FALSE(On(d->PoliceMissionUI));
  EXPECT_FALSE(On(d->RankBadge));
}

// One second of driving at 10 m/s in 50 fixed frames, per kind, with and
// without a free-roam count running.
TEST_F(ManageDialogTest, HudSpeedAndDistanceAccumulateOverFixedFrames) {
  Build();
  AddVehicle(10.0f);
  struct Case {
    PC kind;
    float freeRoamAtStart;
    float freeRoamAfter;
  };
  // 10 m/s over 50 x 0.02 s is 10 m, and at 0.003 per metre that adds 0.03. The rows starting at
  // -1 must stay at exactly -1: adding to it would turn a stopped count into a wrong one.
  const std::vector<Case> cases = {
      {PC::Car, 0.0f, 0.03f},      {PC::Car, -1.0f, -1.0f},        {PC::Boat, 0.0f, 0.03f},
      {PC::Airplane, 0.0f, 0.03f}, {PC::Helicopter, -1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    Config::PlayerControl = c.kind;
    // The totals only grow, so each row has to start them from zero.
    Config::StatDistance = 0.0f;
    Config::StatTimeflight = 0.0f;
    maps->FreeflightVehicleDistance = c.freeRoamAtStart;
    Step(50, 0.02f);
    EXPECT_NEAR(Config::StatDistance, 0.03f, 1e-5f);
    EXPECT_NEAR(maps->FreeflightVehicleDistance, c.freeRoamAfter, 1e-5f);
    // Vehicles show Speed x 4, so 10 reads as 40.
    EXPECT_EQ(d->SpeedText->text, "40");
    // Placeholder models stand on the ground: no flight time.
    EXPECT_EQ(Config::StatTimeflight, 0.0f);
  }
}

TEST_F(ManageDialogTest, FlightTimeGrowsOnlyWhileTheAirplaneFlies) {
  Build();
  ke::GameObject* go = Make("Airplane");
  go->SetActive(false);  // fields first, no set-up run
  auto* plane = go->AddComponent<kv::AircraftPhysics>();
  hub->MyVehicle = vehicle = plane;
  Config::PlayerControl = PC::Airplane;
  for (auto status : {kv::AircraftPhysics::StatusEnum::Ground, kv::AircraftPhysics::StatusEnum::Fly}) {
    plane->Status = status;
    Config::StatTimeflight = 0.0f;
    // The display is refreshed directly with a given time and no frames run, so nothing else can
    // change the status. Two halves adding up to 1.0 show that time is added and not overwritten.
    d->RefreshHud(0.5f);
    d->RefreshHud(0.5f);
    EXPECT_FLOAT_EQ(Config::StatTimeflight, status == kv::AircraftPhysics::StatusEnum::Fly ? 1.0f : 0.0f);
  }
}

TEST_F(ManageDialogTest, HelicopterCountsFlightTimeOffTheGround) {
  Build();
  ke::GameObject* go = Make("Helicopter");
  go->SetActive(false);  // fields first, no set-up run
  auto* heli = go->AddComponent<kv::HelicopterPhysics>();
  hub->MyVehicle = vehicle = heli;
  Config::PlayerControl = PC::Helicopter;
  // A new helicopter starts on the ground, so the first second adds nothing.
  d->RefreshHud(1.0f);
  EXPECT_EQ(Config::StatTimeflight, 0.0f);
  heli->IsOnGround = false;  // hovering
  d->RefreshHud(1.0f);
  EXPECT_FLOAT_EQ(Config::StatTimeflight, 1.0f);
}

TEST_F(ManageDialogTest, NoControlLeavesTheHudAlone) {
  Build();
  AddVehicle(10.0f);
  d->SpeedText->text = "x";
  Config::PlayerControl = PC::None;
  maps->FreeflightVehicleDistance = 0.0f;
  // The vehicle still has a speed of 10, so one counted second would show up as 0.03 in both
  // distances and as 40 in the readout.
  Step(50);
  EXPECT_EQ(Config::StatDistance, 0.0f);
  EXPECT_EQ(maps->FreeflightVehicleDistance, 0.0f);
  EXPECT_EQ(d->SpeedText->text, "x");
}

// In aircraft the readout is the speedometer's smoothed reading of the
// controlled vehicle: it climbs toward Speed x 4 over the frames, it is not
// Speed x 4 at once; a car shows its speed directly.
TEST_F(ManageDialogTest, AircraftShowTheirSpeedometersReading) {
  Build();
  AddVehicle(10.0f);
  // This local hub hides the fixture's member of the same name and replaces it in
  // Config::MyControl below. It carries two speedometers, one for each kind of aircraft.
  auto* hub = Make("Control")->AddComponent<kv::ControlManager>();
  hub->MyVehicle = vehicle;
  hub->myToolspeed = Make("Speedometer")->AddComponent<kv::ToolSpeed>();
  hub->myToolspeedHeli = Make("SpeedometerHeli")->AddComponent<kv::ToolSpeed>();
  Config::MyControl = hub;
  for (PC kind : {PC::Airplane, PC::Helicopter}) {
    SCOPED_TRACE(int(kind));
    kv::ToolSpeed* gauge = kind == PC::Airplane ? hub->myToolspeed.get() : hub->myToolspeedHeli.get();
    // Starting the gauge at 0 makes the climb visible; a gauge already at 40 would look the same
    // as an unsmoothed readout.
    gauge->avgSpeed = 0.0f;
    Config::PlayerControl = kind;
    Step(5);  // 0.1 s at k = 2: about a fifth of the way
    const int early = std::stoi(d->SpeedText->text);
    // A fifth of the way to 40 is about 8. The bounds are wide enough not to depend on the exact
    // curve, yet they rule out a jump straight to 40.
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 20);
    // 200 frames of 0.02 s are 4 s, enough for the remaining gap to shrink below 0.01.
    Step(200);
    EXPECT_EQ(d->SpeedText->text, "40");
    EXPECT_NEAR(gauge->avgSpeed, 40.0f, 0.01f);
  }
  Config::PlayerControl = PC::Car;
  // After a single frame the car already reads 5 x 4 = 20, with no climb from the earlier 40.
  vehicle->Speed = 5.0f;
  Step(1);
  EXPECT_EQ(d->SpeedText->text, "20");
}

// The statuses' buttons as a table; a repeated status changes nothing even
// when something else moved the buttons in between.
TEST_F(ManageDialogTest, ButtonStatuses) {
  Build();
  struct Case {
    int status;
    bool getIn, getOut, clock, jumpOut;
  };
  // The clock goes with statuses 0 and 1 and gives way to the get-out and jump-out buttons. Status
  // 0 comes last so that the repeat check below starts from it with all buttons off.
  const std::vector<Case> cases = {
      {1, true, false, true, false},
      {2, false, true, false, false},
      {3, false, false, false, true},
      {0, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    d->GetInOutCarUI(c.status);
    EXPECT_EQ(On(d->GetInCar), c.getIn);
    EXPECT_EQ(On(d->GetOutCar), c.getOut);
    EXPECT_EQ(On(d->TimeClock), c.clock);
    EXPECT_EQ(On(d->GetJumpOutCar), c.jumpOut);
  }
  // Status 0 is already current, so asking for it again leaves this hand-set button alone. After
  // the reset the same request is carried out in full and hides it.
  d->GetOutCar->SetActive(true);
  d->GetInOutCarUI(0);
  EXPECT_TRUE(On(d->GetOutCar));
  d->ResetStatusInterractCar();
  d->GetInOutCarUI(0);
  EXPECT_FALSE(On(d->GetOutCar));
}

TEST_F(ManageDialogTest, WithAStoryMissionOnlyTheClockShows) {
  Build();
  auto* m = Make("Mission")->AddComponent<kv::MissionOne>();
  // The mission and a MissionStep of 1 together make a running story mission. Without them status
  // 1 would show the get-in button, and statuses 2 and 3 would hide the clock.
  maps->CurrentMission = m;
  Config::MissionStep = 1;
  for (int status : {1, 2, 3}) {
    SCOPED_TRACE(status);
    d->GetInOutCarUI(status);
    EXPECT_FALSE(On(d->GetInCar) || On(d->GetOutCar) || On(d->GetJumpOutCar));
    EXPECT_TRUE(On(d->TimeClock));
  }
}

TEST_F(ManageDialogTest, ChoicesActOnlyInStepsOneAndFive) {
  Build();
  // Among these are 6, with the lost screen up, 8, the briefing, and 44, the rank screen. A choice
  // made during them must leave the step alone.
  for (int step : {0, 3, 6, 8, 9, 12, 44}) {
    Config::Step = step;
    maps->isChooseMission = true;
    d->OnClickGoSelection(true);
    EXPECT_EQ(Config::Step, step);
    EXPECT_TRUE(maps->isChooseMission);
  }
}

// Without a chooser in the scene, the choice takes the parked vehicle: a
// mission choice counts no free-roam distance, a free-roam choice starts at 0.
TEST_F(ManageDialogTest, ChoiceWithoutAChooserGoesStraightToTheVehicle) {
  Build();
  // Step 5 is one of the two steps in which a choice is accepted.
  Config::Step = 5;
  d->OnClickGoSelection(true);
  EXPECT_EQ(Config::Step, 5);
  EXPECT_TRUE(maps->isChooseMission);
  EXPECT_EQ(maps->FreeflightVehicleDistance, -1.0f);
  // The mission choice went first, so this call has to turn a stopped count of -1 into a running
  // one at 0.
  d->OnClickGoSelection(false);
  EXPECT_FALSE(maps->isChooseMission);
  EXPECT_EQ(maps->FreeflightVehicleDistance, 0.0f);
  EXPECT_FALSE(On(d->CanvasSelection));
  EXPECT_TRUE(On(d->CanvasIngame));
}

}  // namespace
