// Control switching: the hand-over between the officer and each vehicle kind
// (control sets, camera, one driven vehicle per kind, police-call refusal,
// traffic), the back key by step, the application pause, the pad modes, the
// action buttons and hints and the input resets.
#include "game/core/ManageQuality.h"
#include "game/core/Fps.h"
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/SelectionUI.h"
#include "tests/game/player/ControlManagerFixture.h"

namespace {

using kt::ControlManagerTest;
using kv::Config;
using PC = kv::Config::PlayerControlEnum;

// Checks what the hub does on each switch of control, from the officer to a vehicle, back again,
// and between vehicles. Most tests call ChangeControl and then compare the static Config state,
// the hub's vehicle references, the active canvases and the calls noted by a recording vehicle.
// The rest call a single hub method, such as SetPad or OnApplicationPause, over a table of cases.
// Some effects come late: the officer's controls return after a delay and destroyed objects go in
// a later step, so simulated time has to pass before those checks.
TEST_F(ControlManagerTest, StartRegistersAndWaitsForTheFirstInput) {
  EXPECT_EQ(Config::MyControl.get(), hub);
  EXPECT_EQ(Config::Step, 5);
  EXPECT_EQ(Config::PlayerControl, PC::Character);
  EXPECT_TRUE(hub->inClavier);
  ExpectSet(PC::Character);
  EXPECT_TRUE(all->activeSelf());
  EXPECT_EQ(cam->target.get(), officer->transform);
}

// One hub goes through all four kinds in turn, so anything left over from the previous vehicle
// would show up in the next case.
TEST_F(ControlManagerTest, ControlPassesBetweenOfficerAndEachKind) {
  struct Case {
    PC kind;
    int id;
    float controlsBackAfter;  // on foot again
  } cases[] = {{PC::Car, 100, 1.9f}, {PC::Airplane, 0, 0.3f}, {PC::Helicopter, 200, 0.3f}, {PC::Boat, 300, 0.3f}};
  for (const Case& c : cases) {
    kt::RecordingVehicle* v = kt::MakeVehicle("Vehicle", c.id);
    hub->ChangeControl(c.kind, false, v);
    EXPECT_EQ(Config::PlayerControl, c.kind);
    ExpectSet(c.kind);
    EXPECT_TRUE(all->activeSelf()) << "a vehicle's controls appear at once";
    EXPECT_EQ(v->Last("ChangeControl"), 1.0f);
    EXPECT_FALSE(officer->gameObject->activeSelf()) << "the officer's body is put away";
    EXPECT_EQ(hub->MyVehicle.get(), v);
    EXPECT_EQ(hub->MyLastVehicle.get(), v);
    EXPECT_EQ(Slot(c.kind).get(), v);
    EXPECT_EQ(cam->target.get(), v->transform);

    hub->ChangeControl(PC::Character, false, nullptr);
    EXPECT_EQ(v->Last("ChangeControl"), 0.0f);
    EXPECT_TRUE(officer->gameObject->activeSelf());
    ExpectSet(PC::Character);
    EXPECT_EQ(hub->MyVehicle.get(), nullptr);
    // MyVehicle is empty on foot, while MyLastVehicle and the slot of the kind still point at the
    // vehicle, which is what lets the hub remove or recognise it later.
    EXPECT_EQ(hub->MyLastVehicle.get(), v) << "kept while on foot";
    EXPECT_EQ(Slot(c.kind).get(), v) << "the vehicle stays where it was left";
    EXPECT_EQ(cam->target.get(), officer->transform);
    // Looks 0.1 s before and 0.1 s after the delay: for the car still hidden at 1.8 s and shown at
    // 2.0 s, for the others hidden at 0.2 s and shown at 0.4 s.
    Simulate(c.controlsBackAfter - 0.1f);
    EXPECT_FALSE(all->activeSelf()) << int(c.kind);
    Simulate(0.2f);
    EXPECT_TRUE(all->activeSelf()) << int(c.kind);
  }
}

// Both aircraft kinds ask for 16 cars within 350, the ground and water kinds and the officer for
// 10 within 170. The officer comes between the vehicles, so the values are seen to go up and down
// again.
TEST_F(ControlManagerTest, TrafficFollowsTheControlledKind) {
  auto* quality = Make("Quality")->AddComponent<kv::ManageQuality>();
  struct Case {
    PC kind;
    int id;
    int cars;
    float dist, offset;
  } cases[] = {{PC::Airplane, 0, 16, 350, 40},  {PC::Character, 0, 10, 170, 20}, {PC::Helicopter, 200, 16, 350, 40},
               {PC::Character, 0, 10, 170, 20}, {PC::Car, 100, 10, 170, 20},     {PC::Character, 0, 10, 170, 20},
               {PC::Boat, 300, 10, 170, 20}};
  for (const Case& c : cases) {
    // Zeroed first, because neighbouring cases can expect equal values and a switch that wrote
    // nothing would otherwise pass.
    quality->FTSnbCar = 0;
    quality->FTSmaxDistance = quality->FTSoffset = 0.0f;
    hub->ChangeControl(c.kind, false, c.kind == PC::Character ? nullptr : kt::MakeVehicle("V", c.id));
    EXPECT_EQ(quality->FTSnbCar, c.cars) << int(c.kind);
    EXPECT_EQ(quality->FTSmaxDistance, c.dist) << int(c.kind);
    EXPECT_EQ(quality->FTSoffset, c.offset) << int(c.kind);
  }
}

TEST_F(ControlManagerTest, WalkingToAChosenVehicleKeepsTheOfficersControlsHidden) {
  ke::GameObject* ui = Make("Dialogs");
  auto* dialogs = ui->AddComponent<kv::ManageDialog>();
  auto* chooser = ui->AddComponent<kv::SelectionUI>();
  dialogs->mySelection = chooser;
  chooser->CharacterCannotControl = true;  // confirmed in the chooser: walking to the vehicle
  hub->ChangeControl(PC::Airplane, false, kt::MakeVehicle("Plane", 0));
  hub->ChangeControl(PC::Character, false, nullptr);
  // Well beyond the 0.3 s after which the controls return when he leaves an airplane normally, so
  // they are withheld and not merely late.
  Simulate(1.0f);
  EXPECT_FALSE(all->activeSelf());
  EXPECT_FALSE(chooser->CharacterCannotControl) << "the flag is cleared";
  // The second round shows that the flag counts for one exit only: with it cleared, the controls
  // are back within 0.4 s.
  hub->ChangeControl(PC::Helicopter, false, kt::MakeVehicle("Heli", 200));
  hub->ChangeControl(PC::Character, false, nullptr);
  Simulate(0.4f);
  EXPECT_TRUE(all->activeSelf());
}

TEST_F(ControlManagerTest, AirplaneAndHelicopterStartWithTheirDefaultButtons) {
  hub->ChangeControl(PC::Airplane, false, kt::MakeVehicle("Plane", 0));
  EXPECT_TRUE(hub->ctrlGears->activeSelf());
  EXPECT_FALSE(hub->goActionAircraft->activeSelf());
  // Control goes straight from one vehicle to the next here, without the officer in between, so
  // each kind has to set up its own buttons.
  hub->ChangeControl(PC::Helicopter, false, kt::MakeVehicle("Heli", 200));
  EXPECT_TRUE(hub->goCameraBTHeli->activeSelf());
  EXPECT_FALSE(hub->goActionHeli->activeSelf());
  EXPECT_FALSE(hub->goActionHeliFire->activeSelf());
  hub->ChangeControl(PC::Car, false, kt::MakeVehicle("Car", 100));
  EXPECT_TRUE(hub->goNosButton->activeSelf());
}

TEST_F(ControlManagerTest, OneDrivenVehiclePerKind) {
  kt::RecordingVehicle* carA = kt::MakeVehicle("CarA", 100);
  // Follows the holder and not the model, because the holder is what must disappear; the reference
  // turns false when it does.
  ke::Ref<ke::GameObject> carAHolder = carA->VehicleRoot();
  hub->ChangeControl(PC::Car, false, carA);
  hub->ChangeControl(PC::Character, false, nullptr);
  kt::RecordingVehicle* plane = kt::MakeVehicle("Plane", 0);
  hub->ChangeControl(PC::Airplane, false, plane);
  hub->ChangeControl(PC::Character, false, nullptr);
  // Destruction takes effect in a later step, so without this the check would pass even if the car
  // had been marked for removal.
  Step(1);
  EXPECT_TRUE(carAHolder) << "an airplane keeps the car";
  EXPECT_EQ(hub->MyCar.get(), carA);

  kt::RecordingVehicle* carB = kt::MakeVehicle("CarB", 101);
  hub->ChangeControl(PC::Car, false, carB);
  Step(1);
  EXPECT_FALSE(carAHolder) << "a second car removes the first, holder and all";
  EXPECT_EQ(hub->MyCar.get(), carB);
  EXPECT_EQ(hub->MyAircraft.get(), plane);

  // Getting back into the same car keeps it.
  hub->ChangeControl(PC::Character, false, nullptr);
  // The car taken over is the one already in the slot. Removing the slot's old vehicle without
  // comparing the two would destroy the car he is getting into.
  hub->ChangeControl(PC::Car, false, carB);
  Step(1);
  EXPECT_EQ(hub->MyCar.get(), carB);
}

TEST_F(ControlManagerTest, SwitchingToTheCurrentKindNeedsTheSetUpFlag) {
  // A marker value: it survives only if the officer's input is not reset.
  officer->inputAxeY = 0.5f;
  hub->ChangeControl(PC::Character, false, nullptr);
  EXPECT_TRUE(all->activeSelf()) << "nothing happens";
  EXPECT_EQ(officer->inputAxeY, 0.5f);
  // Same kind, but with the flag set: the controls are hidden and the input cleared, just as after
  // leaving a vehicle, and the controls need the usual delay to return.
  hub->ChangeControl(PC::Character, true, nullptr);
  EXPECT_FALSE(all->activeSelf()) << "the whole switch runs again";
  EXPECT_EQ(officer->inputAxeY, 0.0f) << "the officer gave up and took control again";
  Simulate(0.4f);
  EXPECT_TRUE(all->activeSelf());
}

TEST_F(ControlManagerTest, PoliceCallKeptInItsVehicleRefusedInAnother) {
  auto* police = Make("Police")->AddComponent<kv::PoliceMissionManager>();
  auto* call = Make("Call")->AddComponent<kv::OnePoliceMission>();
  kt::RecordingVehicle* carA = kt::MakeVehicle("CarA", 100);
  hub->ChangeControl(PC::Car, false, carA);
  // Set after the switch, so that the call belongs to carA; the later switches are judged against
  // that vehicle.
  police->CurrentMission = call;  // a call offered while driving
  hub->ChangeControl(PC::Character, false, nullptr);
  EXPECT_TRUE(police->CurrentMission) << "getting out keeps the call";
  hub->ChangeControl(PC::Car, false, carA);
  EXPECT_TRUE(police->CurrentMission) << "back in the call's vehicle";
  hub->ChangeControl(PC::Character, false, nullptr);
  // The refusal happens on entering a different vehicle, not on getting out of the first one.
  hub->ChangeControl(PC::Airplane, false, kt::MakeVehicle("Plane", 0));
  EXPECT_FALSE(police->CurrentMission) << "another vehicle refuses the call";
}

TEST_F(ControlManagerTest, BackKeyActsByStep) {
  // The real briefing (the dialog manager's), frame-rate watchdog and
  // dialog manager: an abort switches the briefing off; closing the
  // low-frame-rate dialog, the shop or the rank screen puts full speed back
  // and returns to the step before; the chooser closes to step 5; elsewhere
  // the pause button's screen is still to come.
  auto* dialogs = Make("Dialogs")->AddComponent<kv::ManageDialog>();
  auto* briefing = Make("Briefing")->AddComponent<kv::LoadingMissionGui>();
  dialogs->myLoadingGui = briefing;
  Make("Fps")->AddComponent<kv::Fps>();
  struct Case {
    int step;
    bool aborts;
    bool fullSpeed;
    int stepAfter;
  } cases[] = {{8, true, false, 8},  // the respawn that ends step 8 is the mission flow's, not here  {33, false, true, 5}, {1, false, false, 1}, {3, false, false, 3},
               {4, false, true, 7},  {5, false, false, 5}, {9, false, false, 9}, {12, false, false, 5},
               {44, false, true, 7}};
  for (const Case& c : cases) {
    // Switched on again for each case, since an abort leaves it disabled and the next check would
    // then pass by itself.
    briefing->SetEnabled(true);
    Config::Step = c.step;
    Config::LastStep = 7;  // marks a return to the step before the overlay
    ke::Time::timeScale = 0.5f;  // marks whether the dialog put full speed back
    // Press and release surround exactly one step, so the hub sees a single key press per case.
    ke::Input::OnKeyEvent(ke::KeyCode::Escape, true);
    Step(1);
    ke::Input::OnKeyEvent(ke::KeyCode::Escape, false);
    EXPECT_EQ(!briefing->enabled(), c.aborts) << "step " << c.step;
    EXPECT_EQ(ke::Time::timeScale == 1.0f, c.fullSpeed) << "step " << c.step;
    // Steps 4 and 44 end at 7, the value put into LastStep, so they really return to the stored
    // step. Step 12 goes to 5 and leaves the time scale alone, while 5 and 9 change nothing.
    EXPECT_EQ(Config::Step, c.stepAfter) << "step " << c.step;
    ke::Time::timeScale = 1.0f;
    // A step with the key up, so that the next case's press counts as a new one. The time scale is
    // back at 1 before it runs.
    Step(1);
  }
  // Before the briefing's panel shows, the back key already aborts.
  briefing->SetEnabled(true);
  // The component stays enabled while its object is inactive, so the abort must not depend on the
  // briefing being active in the scene.
  briefing->gameObject->SetActive(false);
  Config::Step = 8;
  ke::Input::OnKeyEvent(ke::KeyCode::Escape, true);
  Step(1);
  EXPECT_FALSE(briefing->enabled());
}

// At step 3 the audio ends up paused whether the application is going away or coming back; at the
// other steps listed here the hub leaves it running.
TEST_F(ControlManagerTest, ReturningToThePauseMenuKeepsTheAudioPaused) {
  struct Case {
    int step;
    bool paused;
    bool interstitial;
    bool audioPausedAfter;
  } cases[] = {{3, false, false, true},
               {3, true, false, true},
               {1, false, false, false},
               {4, true, false, false},
               {1, true, true, false}};
  for (const Case& c : cases) {
    Config::Step = c.step;
    Config::PauseBecauseInterstitial = c.interstitial;
    // Starts as false, so a true afterwards can only come from the call.
    ke::AudioListener::pause = false;
    hub->OnApplicationPause(c.paused);
    EXPECT_EQ(ke::AudioListener::pause, c.audioPausedAfter) << "step " << c.step << " paused " << c.paused;
    // The flag is used up by one notification, so it cannot influence the next one.
    EXPECT_FALSE(Config::PauseBecauseInterstitial);
  }
}

// Mode 0 hides all the widgets, mode 2 swaps the car buttons for the wheel, and 5 gets the same
// widgets as 1. The stick pads are shown in each mode but 0.
TEST_F(ControlManagerTest, PadModeChoosesTheSteeringWidgets) {
  struct Case {
    int mode;
    bool stick, buttons, wheel;
  } cases[] = {{0, false, false, false}, {1, true, true, false}, {2, true, false, true}, {5, true, true, false}};
  for (const Case& c : cases) {
    Config::PadMode = c.mode;
    hub->SetPad();
    EXPECT_EQ(hub->ctrlPitchRoll->gameObject->activeSelf(), c.stick) << c.mode;
    EXPECT_EQ(hub->ctrlTurnHeli->gameObject->activeSelf(), c.stick) << c.mode;
    EXPECT_EQ(hub->ctrlTurnBTCar->gameObject->activeSelf(), c.buttons) << c.mode;
    EXPECT_EQ(hub->ctrlTurnWheelCar->gameObject->activeSelf(), c.wheel) << c.mode;
  }
  ke::Input::SetAcceleration({0.0f, 0.2f, -0.9f});
  // The injected tilt has to be in place before SetPad, which takes the current tilt as its new
  // centre.
  ke::Input::NewFrame(0.02f);
  Config::PadMode = 0;
  hub->SetPad();
  EXPECT_NEAR(gyro->defaultRoll, -18.0f, 1e-4f) << "tilt mode re-centres the tilt";
}

// Type 0 shows the camera button, 1 and 2 the action group with one of its two buttons each, 3
// camera and fire together, and 7 none of the three.
TEST_F(ControlManagerTest, HelicopterActionButtonGroups) {
  struct Case {
    int type;
    bool camera, action, fire, docker, water;
  } cases[] = {{0, true, false, false, true, true},
               {1, false, true, false, true, false},
               {2, false, true, false, false, true},
               {3, true, false, true, false, true},
               {7, false, false, false, false, true}};
  for (const Case& c : cases) {
    hub->SetActionHeliBT(c.type);
    EXPECT_EQ(hub->goCameraBTHeli->activeSelf(), c.camera) << c.type;
    EXPECT_EQ(hub->goActionHeli->activeSelf(), c.action) << c.type;
    EXPECT_EQ(hub->goActionHeliFire->activeSelf(), c.fire) << c.type;
    // Docker and water are checked only while their group is shown; for the other types those two
    // columns are not read.
    if (c.action) {
      EXPECT_EQ(hub->goActionHeliDockerBT->activeSelf(), c.docker) << c.type;
      EXPECT_EQ(hub->goActionHeliWaterBT->activeSelf(), c.water) << c.type;
    }
  }
  // The action button takes the place of the gears, the reverse of the state an airplane starts
  // with.
  hub->SetActionAircraftBT(true);
  EXPECT_TRUE(hub->goActionAircraft->activeSelf());
  EXPECT_FALSE(hub->ctrlGears->activeSelf());
}

// Cars and boats answer the hard reset with Reset and the reset after loading with
// StartAfterLoading, and ignore the soft one. Airplanes and helicopters answer with StopAll and
// ResetSoft and ignore the one after loading.
TEST_F(ControlManagerTest, InputResetsByControlledKind) {
  kt::RecordingVehicle* car = kt::MakeVehicle("Car", 100);
  kt::RecordingVehicle* boat = kt::MakeVehicle("Boat", 300);
  kt::RecordingVehicle* plane = kt::MakeVehicle("Plane", 0);
  kt::RecordingVehicle* heli = kt::MakeVehicle("Heli", 200);
  struct Case {
    PC kind;
    kt::RecordingVehicle* v;
    const char* hard;
    const char* soft;
    const char* afterLoading;
  } cases[] = {{PC::Car, car, "Reset", nullptr, "StartAfterLoading"},
               {PC::Boat, boat, "Reset", nullptr, "StartAfterLoading"},
               {PC::Airplane, plane, "StopAll", "ResetSoft", nullptr},
               {PC::Helicopter, heli, "StopAll", "ResetSoft", nullptr}};
  for (const Case& c : cases) {
    hub->ChangeControl(c.kind, false, c.v);
    // Taking control records calls as well, so the log is emptied to count only what the three
    // resets cause.
    c.v->Clear();
    hub->ResetPlayerInput();
    hub->SoftResetPlayerInput();
    hub->ResetPlayerInputAfterLoadingMission();
    // All three resets have run by now, so a count of 1 also shows that the other two do not
    // trigger the hard one.
    EXPECT_EQ(c.v->Count(c.hard), 1) << int(c.kind);
    EXPECT_EQ(c.v->Count("ResetSoft"), c.soft ? 1 : 0) << int(c.kind);
    EXPECT_EQ(c.v->Count("StartAfterLoading"), c.afterLoading ? 1 : 0) << int(c.kind);
    hub->ChangeControl(PC::Character, false, nullptr);
  }
  // On foot there is no vehicle to forward to, so the reset has to reach the officer's own axes.
  officer->inputAxeX = officer->inputAxeY = 0.7f;
  hub->ResetPlayerInput();
  EXPECT_EQ(officer->inputAxeX, 0.0f);
  EXPECT_EQ(officer->inputAxeY, 0.0f);
}

TEST_F(ControlManagerTest, HideTutoKeepsTheMainMenuHints) {
  hub->TutoGaz = Make("TutoGaz");
  hub->TutoDropWaterAircraft = Make("TutoDrop");
  hub->TutoClickMain2 = Make("TutoClickMain2");
  hub->HideTuto();
  EXPECT_FALSE(hub->TutoGaz->activeSelf());
  EXPECT_FALSE(hub->TutoDropWaterAircraft->activeSelf());
  EXPECT_TRUE(hub->TutoClickMain2->activeSelf());
}

TEST_F(ControlManagerTest, TheSceneHubAnswersForTheControlledVehicleAndForgetsTheDrivenOnes) {
  kt::RecordingVehicle* car = kt::MakeVehicle("Car", 100);
  kt::RecordingVehicle* boat = kt::MakeVehicle("Boat", 300);
  // The boat is taken first and then left for the car, so its slot is filled although it is no
  // longer controlled. Clearing then empties the car's slot and MyVehicle but not the boat's.
  hub->ChangeControl(PC::Boat, false, boat);
  hub->ChangeControl(PC::Car, false, car);
  EXPECT_EQ(kv::ControlManager::ControlledVehicle(), car);
  hub->ClearControlledVehicles();
  EXPECT_EQ(hub->MyCar.get(), nullptr);
  EXPECT_EQ(hub->MyVehicle.get(), nullptr);
  EXPECT_EQ(hub->MyBoat.get(), boat) << "the boat stays";
  EXPECT_EQ(kv::ControlManager::ControlledVehicle(), nullptr);
  ke::Object::Destroy(hub->gameObject);
  // The hub is gone only after a step; the static lookup must then return null instead of reaching
  // through the old hub.
  Step(1);
  EXPECT_EQ(kv::ControlManager::ControlledVehicle(), nullptr) << "no hub, no vehicle";
}

// MyVehicle is set by hand, without a switch of control, so the slot is chosen from the Id alone:
// 7 goes to the airplane's, 112 to the car's, 215 to the helicopter's and 310 to the boat's.
TEST_F(ControlManagerTest, SetVehicleTypeByIdRange) {
  struct Case {
    int id;
    PC kind;
  } cases[] = {{7, PC::Airplane}, {112, PC::Car}, {215, PC::Helicopter}, {310, PC::Boat}};
  for (const Case& c : cases) {
    kt::RecordingVehicle* v = kt::MakeVehicle("V", c.id);
    hub->MyVehicle = v;
    hub->SetVehicleType();
    EXPECT_EQ(Slot(c.kind).get(), v) << c.id;
  }
}

// A parking spot clears loose vehicles within 3 m before parking its own,
// sparing the one the player sits in.

}  // namespace
