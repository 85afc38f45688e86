// The briefing as the play canvas template builds it, driven by the real
// mission flow on a small mission scene.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/player/ControlManager.h"
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/ManageDialog.h"
#include "tests/game/core/MissionSceneFixture.h"

namespace {

using kv::Config;

// Takes the dialog and the briefing from one instantiated canvas and builds a scene with mission 3
// alone. The tests enter through GetInWithMission and then watch the panel, the Go button and the
// caption as time passes.
class BriefingTest : public kt::MissionSceneTest {
 protected:
  void SetUp() override {
    kt::MissionSceneTest::SetUp();
    canvas = ke::Instantiate("ui/PlayCanvas");
    ASSERT_TRUE(canvas);
    d = canvas->GetComponent<kv::ManageDialog>();
    gui = canvas->GetComponent<kv::LoadingMissionGui>();
    ASSERT_TRUE(d && gui);
    Build({{3, Config::AirportEnum::City, glm::vec3(0, 0, 50)}});
    m = Mission(3);
    // The colour tags belong to the text: the briefing must pass them on unchanged to its label.
    m->Desc = "Land on the <color=orange>beach</color>";
    m->CashPrice = 500;
  }
  // Reads the panel's own switch, not its parents'; the state of CanvasMenu is checked separately.
  bool Shown() const { return d->LoadingMission->activeSelf(); }
  bool GoShown() const { return gui->BtGo->activeSelf(); }
  const std::string& Caption() const { return gui->Loading->text; }

  ke::GameObject* canvas = nullptr;
  kv::ManageDialog* d = nullptr;
  kv::LoadingMissionGui* gui = nullptr;
  kv::MissionOne* m = nullptr;
};

TEST_F(BriefingTest, OpensAfterEightTenthsWithTheMissionAndTheHudHiddenAtOnce) {
  GetInWithMission(m);
  // Step 8 covers the wait as well as the open briefing, so the game is already held before the
  // panel appears.
  EXPECT_EQ(Config::Step, 8);
  EXPECT_FALSE(d->CanvasIngame->activeSelf());
  EXPECT_FALSE(Shown());
  // The two waits end at 0.76 s and 0.84 s, on either side of the 0.8 s delay.
  Simulate(0.76f);
  EXPECT_FALSE(Shown());
  Simulate(0.08f);
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(d->CanvasMenu->activeSelf());
  EXPECT_EQ(gui->txtMissionName->text, "MISSION #3");
  EXPECT_EQ(gui->txtMissionDesc->text, m->Desc);
  EXPECT_EQ(gui->textCoinsPrice->text, "x500");
  EXPECT_FALSE(GoShown());
  EXPECT_TRUE(gui->Loading->gameObject->activeSelf());
}

TEST_F(BriefingTest, CaptionCyclesThroughSixPhasesFromTheFirstStep) {
  gui->Loading->text = "as laid out";
  GetInWithMission(m);
  // Frames of 0.01 s keep the opening close to 0.8 s. The next 0.1 s moves to the middle of a 0.2
  // s phase, so the samples below stay clear of the moments when the text changes.
  Simulate(0.81f, 0.01f);
  ASSERT_TRUE(Shown());
  Simulate(0.1f, 0.01f);
  EXPECT_EQ(Caption(), "as laid out") << "the caption is first written at the first 0.2 s step";
  // Each step writes the phase it is in, then moves on.
  const std::vector<std::string> expected = {"LOADING",   "LOADING.", "LOADING..", "LOADING...",
                                             "LOADING..", "LOADING.", "LOADING"};
  // Seven samples for six phases: the last one shows that the cycle starts over at the plain word.
  for (size_t i = 0; i < expected.size(); ++i) {
    Simulate(0.2f, 0.01f);  // middle of each 0.2 s phase
    SCOPED_TRACE(i);
    EXPECT_EQ(Caption(), expected[i]);
  }
}

TEST_F(BriefingTest, WithAdvertsOffOrInDebugTheCaptionIsNeverWritten) {
  // Each pass sets just one of the two flags, so either must be enough by itself to skip the
  // caption and the wait for Go.
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "debug" : "adverts off");
    Config::NOADS = !debug;
    Config::DEBUG = debug;
    gui->Loading->text = "as laid out";
    GetInWithMission(m);
    Simulate(0.81f, 0.01f);
    ASSERT_TRUE(Shown());
    Simulate(1.0f, 0.01f);
    EXPECT_EQ(Caption(), "as laid out");
    EXPECT_TRUE(GoShown());
    // Drops the mission so that the next pass can get in again from a closed briefing.
    gui->onClickAbort();
    Step(1);
  }
}

TEST_F(BriefingTest, GoButtonAfterThreePointEightSeconds) {
  GetInWithMission(m);
  Simulate(0.82f);
  ASSERT_TRUE(Shown());
  // About 3.7 s after opening is still short of 3.8 s; the next 0.2 s goes past it.
  Simulate(3.7f);
  EXPECT_FALSE(GoShown());
  Simulate(0.2f);
  EXPECT_TRUE(GoShown());
  EXPECT_FALSE(gui->Loading->gameObject->activeSelf());
  // The component switches itself off once Go is up, which also ends the caption's cycle.
  EXPECT_FALSE(gui->enabled());
}

TEST_F(BriefingTest, WithAdvertsOffGoShowsOnTheFirstFrame) {
  Config::NOADS = true;
  GetInWithMission(m);
  Simulate(0.82f);
  ASSERT_TRUE(Shown());
  Step(1);
  EXPECT_TRUE(GoShown());
}

TEST_F(BriefingTest, GoBeginsTheMissionAndClosesThreeFramesLater) {
  Config::NOADS = true;
  GetInWithMission(m);
  Simulate(0.82f);
  Step(1);
  ASSERT_TRUE(GoShown());
  // Launching moves Step from 8 to 5 and sets MissionStep to 1 at once, while the panel stays up
  // for a few more frames.
  gui->onClickLaunchMission();
  EXPECT_EQ(Config::Step, 5);
  EXPECT_EQ(Config::MissionStep, 1);
  Step(1);
  Config::Step = 1;             // the player's first input
  gui->onClickLaunchMission();  // a second tap while the button is still up
  // A second launch would put Step back to 5 and undo the player's start.
  EXPECT_EQ(Config::Step, 1);
  // Two frames after the tap the panel is still up; after four it must be gone.
  Step(1);
  EXPECT_TRUE(Shown());
  Step(2);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(d->CanvasMenu->activeSelf());
  EXPECT_TRUE(d->CanvasIngame->activeSelf());
}

// Aborting inside the 0.8 s drops the mission and the briefing never opens
// over the officer back on foot.
TEST_F(BriefingTest, AbortBeforeTheBriefingShowsCancelsIt) {
  GetInWithMission(m);
  Simulate(0.4f);
  gui->onClickAbort();
  EXPECT_EQ(Config::Step, 5);
  EXPECT_EQ(Config::MissionStep, 0);
  // This reaches 1.9 s after getting in, well past the 0.8 s at which the briefing would have
  // opened.
  Simulate(1.5f);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(d->CanvasMenu->activeSelf());
  EXPECT_TRUE(d->CanvasIngame->activeSelf());
  EXPECT_EQ(Config::Step, 5);
}

// The fixture's control hub reads the key; a second hub would take the same
// press again and pause the game the abort just gave back.
TEST_F(BriefingTest, BackKeyDuringTheWaitAbortsTheMission) {
  ASSERT_TRUE(hub);
  Step(1);
  GetInWithMission(m);
  Simulate(0.4f);
  // The key is held for a single frame, so the frames simulated afterwards do not see it down.
  ke::Input::SetKeyForTests(ke::KeyCode::Escape, true);
  Step(1);
  ke::Input::SetKeyForTests(ke::KeyCode::Escape, false);
  EXPECT_EQ(Config::Step, 5);
  EXPECT_EQ(Config::MissionStep, 0);
  Simulate(1.5f);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(d->CanvasIngame->activeSelf());
}

TEST_F(BriefingTest, AbortWhileShownClosesAtOnce) {
  GetInWithMission(m);
  Simulate(1.0f);
  ASSERT_TRUE(Shown());
  gui->onClickAbort();
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(d->CanvasIngame->activeSelf());
  // Long enough to pass both the 0.8 s opening and the 3.8 s Go delay, so a timer that survived
  // the abort would show.
  Simulate(4.0f);
  EXPECT_FALSE(Shown());
}

}  // namespace
