// The pause menu on the shipped play scene: the back key and the pause
// button open and close it, time and audio stop and come back, the game
// step before it returns, the steps where it must not open, the retry
// caption and respawn, and the steering, left-hand and quality settings.
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/missions/OnePoliceMission.h"
#include "game/missions/PoliceMissionManager.h"
#include "game/player/ControlManager.h"
#include "game/ui/PauseGui.h"
#include "tests/game/ui/ResultSceneFixture.h"

namespace {

using ke::Prefs;
using kv::Config;
using PC = kv::Config::PlayerControlEnum;

// Drives the pause menu the way a player does, through the back key, the pause button's handler
// and buttons found by the method they are bound to, then checks Config, Prefs, time scale and
// audio. The scene is loaded in SetUp, so each test starts with the menu closed.
class PauseMenuTest : public kt::ResultSceneTest {
 protected:
  void SetUp() override {
    kt::ResultSceneTest::SetUp();
    Load();
    pause = dialogs->pauseMenu.get();
    ASSERT_TRUE(pause) << "the play scene carries its pause menu";
  }
  // Time scale and the audio pause are static and outlive the scene. A test that stops with the
  // menu open would otherwise hand a frozen, silent game to the next one, so both are put back
  // before the base class tears down.
  void TearDown() override {
    ke::Time::timeScale = 1.0f;
    ke::AudioListener::pause = false;
    kt::ResultSceneTest::TearDown();
  }
  bool PauseShown() const { return dialogs->PauseUI && dialogs->PauseUI->activeInHierarchy(); }
  // Holds the key for one frame and releases it for another, so every call is a complete press and
  // a second call counts as a new one.
  void PressBackKey() {
    ke::Input::OnKeyEvent(ke::KeyCode::Escape, true);
    Step(1);
    ke::Input::OnKeyEvent(ke::KeyCode::Escape, false);
    Step(1);
  }
  ke::Button* PauseButton(const std::string& method, const bool* arg = nullptr) const {
    return Wired(dialogs->PauseUI.get(), method, arg);
  }
  // A missing text gives a placeholder that matches no expected caption, so the check fails
  // readably instead of dereferencing null.
  static std::string Caption(const ke::Ref<ke::Text>& t) { return t ? t->text : std::string("<none>"); }

  // Taken from the scene that SetUp loads and not owned here. After another Load, reach the menu
  // through dialogs instead.
  kv::PauseGui* pause = nullptr;
};

TEST_F(PauseMenuTest, BackKeyOpensResumeClosesAndTheStepTimeAndAudioComeBack) {
  struct Case {
    const char* name;
    int step;
    bool muteAll;
  };
  // The muted row starts with the listener already paused. It shows that closing the menu returns
  // audio to the muteAll setting rather than simply switching it on.
  const Case cases[] = {
      {"free roam", 5, false},
      {"playing a mission", 1, false},
      {"all sound muted", 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Config::Step = c.step;
    Config::muteAll = c.muteAll;
    ke::AudioListener::pause = c.muteAll;
    PressBackKey();
    ASSERT_TRUE(PauseShown());
    // Opening moves the current step into LastStep and sets 3. In free roam that is 5 into
    // LastStep, 3 while the menu is up, and 5 again once it closes.
    EXPECT_EQ(Config::Step, 3);
    EXPECT_EQ(Config::LastStep, c.step);
    EXPECT_EQ(ke::Time::timeScale, 0.0f);
    EXPECT_TRUE(ke::AudioListener::pause);
    EXPECT_FALSE(dialogs->CanvasIngame->activeSelf()) << "the heads-up display hides under the menu";

    ASSERT_TRUE(Tap(PauseButton("onClick_Resume")));
    Step(1);
    EXPECT_FALSE(PauseShown());
    EXPECT_EQ(Config::Step, c.step);
    EXPECT_EQ(ke::Time::timeScale, 1.0f);
    EXPECT_EQ(ke::AudioListener::pause, c.muteAll);
    EXPECT_TRUE(dialogs->CanvasIngame->activeSelf());

    // The back key closes it too.
    PressBackKey();
    ASSERT_TRUE(PauseShown());
    PressBackKey();
    EXPECT_FALSE(PauseShown());
    EXPECT_EQ(Config::Step, c.step);
  }
}

TEST_F(PauseMenuTest, PauseButtonDoesNothingOverOtherScreensAndOnlyMutesOnTheLostScreen) {
  for (int step : {4, 8, 9, 12, 44, 6}) {
    SCOPED_TRACE(step);
    Config::Step = step;
    // Cleared on every pass, so the audio check below sees only what this press did.
    ke::AudioListener::pause = false;
    dialogs->OnCickPauseBT();
    Step(1);
    EXPECT_EQ(Config::Step, step);
    EXPECT_EQ(ke::Time::timeScale, 1.0f);
    EXPECT_FALSE(PauseShown());
    // One comparison covers both outcomes: paused for step 6, still playing for the other five.
    EXPECT_EQ(ke::AudioListener::pause, step == 6);
  }
}

TEST_F(PauseMenuTest, RetryCaptionFollowsWhatRuns) {
  // The police-call manager of the scenes that carry police calls.
  if (!Config::MyMissionPolice) Make("PoliceCalls")->AddComponent<kv::PoliceMissionManager>();
  ASSERT_TRUE(Config::MyMissionPolice);
  // The caption case needs only a non-null current mission, so this call is never started.
  auto* call = Make("PoliceCall")->AddComponent<kv::OnePoliceMission>();
  struct Case {
    const char* name;
    int missionStep;
    bool policeCall;
    const char* caption;
  };
  const Case cases[] = {
      {"free roam", 0, false, "RESPAWN"},
      {"story mission", 1, false, "RETRY MISSION"},
      {"police call", 0, true, "ABORT MISSION"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Config::Step = 5;
    Config::MissionStep = c.missionStep;
    // Set on every pass, null included, so a row never inherits the police call of another.
    Config::MyMissionPolice->CurrentMission = c.policeCall ? call : nullptr;
    dialogs->OnCickPauseBT();
    EXPECT_EQ(Caption(pause->txtRetry), c.caption);
    // The second press closes the menu, so the next row opens it afresh and its caption is worked
    // out again.
    dialogs->OnCickPauseBT();
  }
  Config::MyMissionPolice->CurrentMission = nullptr;
}

TEST_F(PauseMenuTest, RespawnInFreeRoamOpensTheLostScreenAtOnceWithTheFreeRoamPenalty) {
  // SetUp has already loaded a scene, so saved and static state are wiped first, then progress is
  // written, then the scene is loaded again to start from it. Loading before saving would leave
  // the old values in play.
  Prefs::ResetForTests();
  Config::ResetForTests();
  SaveProgress(1000, 1000, 0, 0);
  Load();
  Config::Step = 5;
  dialogs->OnCickPauseBT();
  ASSERT_EQ(Caption(dialogs->pauseMenu->txtRetry), "RESPAWN");
  ASSERT_TRUE(Tap(Wired(dialogs->PauseUI.get(), "onClick_Retry")));
  // Two frames are far short of 3 s, so a lost screen that still waited would not be up yet.
  Step(2);
  EXPECT_FALSE(PauseShown());
  EXPECT_EQ(ke::Time::timeScale, 1.0f);
  EXPECT_EQ(Config::Step, 6);
  ASSERT_TRUE(dialogs->LostUI->activeInHierarchy()) << "no 3 s wait after a chosen respawn";
  // From 1000 the free-roam penalty takes 400, leaving 600 both in memory and in the save.
  EXPECT_EQ(Config::RANK, 600);
  EXPECT_EQ(Prefs::GetInt("rank", -1), 600);
  EXPECT_EQ(Caption(lost->txtExplication), "Choose your next respawn location");
}

TEST_F(PauseMenuTest, QualitySliderLevelsCaptionsSavedKeyAndSnap) {
  struct Case {
    float value;
    int quality;
    const char* caption;
    float snapped;
  };
  // Both thirds belong to Normal: exactly 1/3 and exactly 2/3 give level 0 and snap to 0.5, while
  // 0.2 falls to 0 and 0.9 rises to 1.
  const Case cases[] = {
      {0.2f, -1, "Quality : Low", 0.0f},          {1.0f / 3.0f, 0, "Quality : Normal", 0.5f},
      {2.0f / 3.0f, 0, "Quality : Normal", 0.5f}, {0.9f, 1, "Quality : High", 1.0f},
      {0.0f, -1, "Quality : Low", 0.0f},
  };
  Config::Step = 5;
  dialogs->OnCickPauseBT();
  ke::Slider* slider = pause->sliderQuality.get();
  ASSERT_TRUE(slider);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    slider->SetValueWithoutNotify(0.55f);  // away from every case, so the next set notifies
    slider->SetValue(c.value);             // the player's drag, through the scene binding
    EXPECT_EQ(Config::Quality, c.quality);
    // The fallback is 99 because -1 is a real level; a key that was never written cannot pass for
    // Low.
    EXPECT_EQ(Prefs::GetInt("quality", 99), c.quality);
    EXPECT_EQ(Caption(pause->textQuality), c.caption);
    EXPECT_FLOAT_EQ(slider->value, c.snapped);
  }
  // Reopening shows the stored level.
  dialogs->OnCickPauseBT();
  // Changed while the menu is closed. The last row left the slider at 0, so a reading of 1 can
  // only come from the stored level on reopening.
  Config::Quality = 1;
  dialogs->OnCickPauseBT();
  EXPECT_FLOAT_EQ(slider->value, 1.0f);
  EXPECT_EQ(Caption(pause->textQuality), "Quality : High");
}

TEST_F(PauseMenuTest, SteeringChoicesShownMarkedAndSavedByKind) {
  struct Case {
    const char* name;
    PC kind;
    int padMode;
    bool gyroShown, wheelShown, leftHandUsable;
    const char* caption;
  };
  // The left-hand option is usable just where the wheel is shown, for car and boat. A choice the
  // vehicle cannot show falls back to the Buttons caption: the helicopter with mode 2, and the
  // officer on foot with mode 0.
  const Case cases[] = {
      {"car on the wheel", PC::Car, 2, true, true, true, "Control : Wheel"},
      {"boat on tilt", PC::Boat, 0, true, true, true, "Control : Gyro"},
      {"helicopter keeps a wheel choice it cannot show", PC::Helicopter, 2, true, false, false, "Control : Buttons"},
      {"airplane on tilt", PC::Airplane, 0, true, false, false, "Control : Gyro"},
      {"officer on foot", PC::Character, 0, false, false, false, "Control : Buttons"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Config::Step = 5;
    Config::PlayerControl = c.kind;
    Config::PadMode = c.padMode;
    dialogs->OnCickPauseBT();
    ASSERT_TRUE(PauseShown());
    EXPECT_TRUE(pause->imgCtrlButton->gameObject->activeInHierarchy());
    EXPECT_EQ(pause->imgCtrlGyro->gameObject->activeInHierarchy(), c.gyroShown);
    EXPECT_EQ(pause->imgCtrlWheel->gameObject->activeInHierarchy(), c.wheelShown);
    EXPECT_EQ(pause->optLefthand->interactable, c.leftHandUsable);
    EXPECT_EQ(Caption(pause->textControl), c.caption);
    EXPECT_EQ(Config::PadMode, c.padMode) << "opening marks a choice, it saves none";
    dialogs->OnCickPauseBT();
  }

  // A tap on a choice marks it and saves it.
  Config::PlayerControl = PC::Car;
  // Starts away from the wheel's mode 2, so the tap has to change the value.
  Config::PadMode = 1;
  dialogs->OnCickPauseBT();
  // The lookup takes the bound bool argument as well as the method name, and here it asks for
  // true.
  const bool save = true;
  ASSERT_TRUE(Tap(PauseButton("onClick_ControlWheel", &save)));
  EXPECT_EQ(Config::PadMode, 2);
  EXPECT_EQ(Prefs::GetInt("pad", -1), 2);
  EXPECT_EQ(pause->imgCtrlWheel->sprite, pause->ctrlWheel1);
  EXPECT_EQ(pause->imgCtrlButton->sprite, pause->ctrlButton2);
  EXPECT_EQ(pause->imgCtrlGyro->sprite, pause->ctrlGyro2);
  EXPECT_NE(pause->ctrlWheel1, pause->ctrlWheel2) << "chosen and not chosen look different";

  // The left-hand toggle writes its state, both ways.
  ASSERT_EQ(pause->optLefthand->isOn, Config::leftHand) << "the toggle opens on the stored choice";
  // Both values are copied before the loop begins, so writing leftHand inside it does not alter
  // them. From false the toggle goes to true and then back to false, a real change each time.
  for (bool on : {!Config::leftHand, Config::leftHand}) {
    pause->optLefthand->SetIsOn(on);
    EXPECT_EQ(Config::leftHand, on);
    EXPECT_EQ(Prefs::GetInt("lefthand", -1), on ? 1 : 0);
  }
}

TEST_F(PauseMenuTest, MenuButtonsLeaveUnpaused) {
  for (const char* method : {"onClick_Home", "onClick_Garage"}) {
    SCOPED_TRACE(method);
    // Each pass ends in a newly loaded play scene, so this reloads and refreshes dialogs before
    // the next button is tried.
    Load();
    Config::Step = 5;
    dialogs->OnCickPauseBT();
    ASSERT_EQ(ke::Time::timeScale, 0.0f);
    ASSERT_TRUE(Tap(PauseButton(method)));
    // Checked before any frame runs: the click itself must restore time and audio, not the scene
    // change that follows.
    EXPECT_EQ(ke::Time::timeScale, 1.0f);
    EXPECT_FALSE(ke::AudioListener::pause);
    Step(3);
    ke::Scene* s = ke::SceneManager::GetActiveScene();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "Menu");
    // Until the main menu is built its scene offers the way back to play,
    // so the player never faces a blank screen.
    ke::GameObject* menu = ke::GameObject::Find("MenuPlaceholder");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Tap(Wired(menu, "OnClickPlay")));
    Step(3);
    ASSERT_TRUE(ke::SceneManager::GetActiveScene());
    EXPECT_EQ(ke::SceneManager::GetActiveScene()->name, "FreeFlight");
  }
}

}  // namespace
