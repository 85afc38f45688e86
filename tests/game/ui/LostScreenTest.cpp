// The lost screen on the shipped play scene: the penalty saved when the panel
// opens, its delay, the reason, the choices by kind of loss and their timing,
// and the controls given back by retry and continue.
#include <string>

#include "engine/ui/Text.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "tests/game/ui/ResultSceneFixture.h"

namespace {

using ke::Prefs;
using kv::Config;

// Both helpers look at the whole parent chain, so a button that is on under a hidden panel counts
// as hidden, and a missing reference counts as not shown.
class LostScreenTest : public kt::ResultSceneTest {
 protected:
  static bool Shown(const ke::Ref<ke::GameObject>& go) { return go && go->activeInHierarchy(); }
  static bool Shown(const ke::Ref<ke::Button>& b) { return b && b->gameObject->activeInHierarchy(); }
};

TEST_F(LostScreenTest, PenaltyDelayReasonAndChoicesByKindOfLoss) {
  enum Kind { Story, FreeRoam };
  struct Case {
    const char* name;
    Kind kind;
    int rank;
    bool direct;
    int wantRank;
    bool levelChanged;
  };
  // The penalty is 400 points and stops at 0: 300 becomes 0, 2100 becomes 1700. Only the second
  // row crosses a level border, which lengthens the wait for the next-mission button.
  const Case cases[] = {
      {"story mission at 300 points", Story, 300, false, 0, false},
      {"story mission drops from level 1 to 0", Story, 2100, false, 1700, true},
      {"free-roam crash", FreeRoam, 1000, false, 600, false},
      {"a script's direct show", Story, 5000, true, 4600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stores are emptied and the rank saved before loading, so the scene starts from this
    // row's points.
    Prefs::ResetForTests();
    Config::ResetForTests();
    SaveProgress(c.rank, c.rank, 0, 0);
    Load();
    if (c.kind == Story) BeginMission(mission);
    Config::LostDirectShow = c.direct;
    if (c.kind == Story)
      maps->Invoke("ShowLost", 0.0f);  // a mission script's failure
    else
      flow->LostMission();  // a crash in free roam
    Step(2);
    EXPECT_EQ(Config::Step, 6);
    // The flag serves one loss only: it is cleared when used, so the next loss has its normal
    // delay.
    EXPECT_FALSE(Config::LostDirectShow);
    EXPECT_EQ(Shown(dialogs->LostUI), c.direct);
    if (!c.direct) {
      EXPECT_EQ(Config::RANK, c.rank) << "the penalty waits for the panel";
      Simulate(3.0f);
    }
    ASSERT_TRUE(Shown(dialogs->LostUI));
    // Both the stored and the live rank are checked, since the penalty has to reach the two
    // together.
    EXPECT_EQ(Prefs::GetInt("rank", -1), c.wantRank);
    EXPECT_EQ(Config::RANK, c.wantRank);
    EXPECT_EQ(lost->haveNewrank, c.levelChanged);
    EXPECT_EQ(lost->txtExplication->text, "You have lost...");
    EXPECT_EQ(Shown(lost->BtRetryMission), c.kind == Story);
    EXPECT_EQ(Shown(lost->BtContinue), c.kind == FreeRoam);
    EXPECT_TRUE(Shown(lost->BtNextMission));
    EXPECT_FALSE(lost->BtNextMission->interactable);
    // Another 1.7 s passes the 1.6 s wait but not the 2.8 s one; the 1.2 s after that covers both.
    Simulate(1.7f);
    EXPECT_EQ(lost->BtNextMission->interactable, !c.levelChanged) << "1.6 s, or 2.8 s after a level change";
    Simulate(1.2f);
    EXPECT_TRUE(lost->BtNextMission->interactable);
    // The label shows the full penalty even in the first row, where only 300 points could be
    // taken.
    EXPECT_EQ(lost->expWonRank->text, "-400");
  }
}

TEST_F(LostScreenTest, RetryAndContinueGiveTheControlsBack) {
  struct Case {
    const char* name;
    bool mission;
    const char* choice;
  };
  const Case cases[] = {
      {"retry the story mission", true, "OnClickRetryMission"},
      {"continue after a free-roam crash", false, "OnClickContinue"},
      {"respawn", false, "OnClickRespawn"},
      {"next mission", true, "OnClickNextMission"},
  };
  // The scene is loaded once, so each row starts from the state that the previous choice left
  // behind.
  Load();
  kv::ControlManager* control = Config::MyControl.get();
  ASSERT_TRUE(control && control->CanvasAllControl);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.mission) BeginMission(mission);
    // Skips the delay before the panel, which is not what this test is about.
    Config::LostDirectShow = true;
    flow->LostMission();
    Simulate(3.0f);
    ASSERT_TRUE(Shown(dialogs->LostUI));
    EXPECT_FALSE(control->CanvasAllControl->activeSelf());
    // The button is found by the method it is wired to and then tapped, so the scene's wiring is
    // tested along with the handler.
    ASSERT_TRUE(Tap(Wired(dialogs->LostUI.get(), c.choice)));
    EXPECT_EQ(Config::Step, 5);
    // Even retry and next mission leave MissionStep at 0: the officer is put back on foot and no
    // mission is running yet.
    EXPECT_EQ(Config::MissionStep, 0);
    EXPECT_FALSE(Shown(dialogs->LostUI));
    EXPECT_TRUE(Shown(dialogs->CanvasIngame));
    Simulate(2.5f);
    EXPECT_EQ(Config::PlayerControl, Config::PlayerControlEnum::Character);
    EXPECT_TRUE(control->CanvasAllControl->activeSelf());
    ASSERT_TRUE(Config::MyCharacter);
    EXPECT_TRUE(Config::MyCharacter->gameObject->activeInHierarchy());
  }
}

}  // namespace
