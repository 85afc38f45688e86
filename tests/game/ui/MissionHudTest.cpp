// The mission panel on the shipped play scene: shown by a mission's launch
// with the parts its kind uses, hidden by the map's reset; the typed banner
// and its timers; the gauge icons and colours; the OK label; the checklist.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/MissionGui.h"
#include "tests/game/ui/ResultSceneFixture.h"

namespace {

using kv::Config;
using MT = kv::Config::MissionTypeEnum;

class MissionHudTest : public kt::ResultSceneTest {
 protected:
  void SetUp() override {
    kt::ResultSceneTest::SetUp();
    Load();
    hud = dialogs->myMissionGui.get();
    ASSERT_TRUE(hud) << "the play scene carries its mission panel";
  }
  // The mission taken at its spot and begun from the briefing's go, as a player does.
  void Launch() {
    maps->isChooseMission = true;
    maps->GetInVehicle(mission);
    Simulate(1.0f);
    ASSERT_EQ(Config::Step, 8);
    dialogs->myLoadingGui->onClickLaunchMission();
    Step(4);  // the briefing closes
    Config::Step = 1;  // the player's first input
  }
  static bool On(const ke::Ref<ke::GameObject>& go) { return go && go->activeInHierarchy(); }
  const std::string& Banner() const { return hud->InstructionText->text; }

  kv::MissionGui* hud = nullptr;
};

TEST_F(MissionHudTest, MissionLaunchShowsThePartsOfItsKindAndTheResetHidesThePanel) {
  EXPECT_FALSE(hud->gameObject->activeInHierarchy()) << "no panel in free roam";
  struct Case {
    MT kind;
    bool label1, label2, label3, checklist, progress, follow;
  };
  const Case cases[] = {
      {MT::Timeleft, 1, 0, 0, 0, 0, 0},          {MT::Stars, 1, 0, 0, 0, 0, 0},
      {MT::ChecklistStar, 1, 0, 0, 1, 0, 0},     {MT::ChecklistSatisfaction, 0, 0, 0, 1, 1, 0},
      {MT::BucketStar, 0, 1, 1, 0, 1, 0},        {MT::ChecklistFollow, 0, 0, 0, 1, 1, 1},
      {MT::ChecklistRings, 1, 0, 0, 1, 0, 0},    {MT::RazmotteStar, 0, 0, 0, 0, 1, 0},
      {MT::DockerStar, 1, 1, 0, 0, 0, 0},        {MT::TimeleftStar, 1, 1, 0, 0, 0, 0},
      {MT::Race, 1, 1, 0, 0, 0, 0},              {MT::Rockets, 1, 1, 0, 0, 0, 0},
      {MT::CheckpointCar, 1, 0, 0, 0, 0, 0},     {MT::Gangster, 1, 1, 0, 0, 0, 0},
      {MT::CarFollow, 0, 0, 0, 0, 1, 0},         {MT::AirplaneFollow, 0, 0, 0, 0, 1, 0},
      {MT::ReschSpeed, 0, 1, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    mission->Type = c.kind;
    Launch();  // the launch switches the panel on
    ASSERT_TRUE(hud->gameObject->activeInHierarchy());
    EXPECT_EQ(On(hud->CanvasLabel), c.label1);
    EXPECT_EQ(On(hud->CanvasLabel2), c.label2);
    EXPECT_EQ(On(hud->CanvasLabel3), c.label3);
    EXPECT_EQ(On(hud->CanvasChecklist), c.checklist);
    EXPECT_EQ(On(hud->CanvasProgress), c.progress);
    EXPECT_EQ(On(hud->SeuilStarFollow), c.follow);
    EXPECT_FALSE(On(hud->SeuilStarSatisfied));
    EXPECT_FALSE(On(hud->SeuilNearGround));
    EXPECT_FALSE(On(hud->CanvasInstruction));
    flow->Respawn(false, false, false);  // back to free roam: the map's reset
    Simulate(0.5f);
    EXPECT_FALSE(hud->gameObject->activeInHierarchy());
  }
}

TEST_F(MissionHudTest, BannerTypesAtItsPaceShowsTheColoursAndHidesOnTime) {
  Launch();
  const std::string msg = "Fly to the <color=orange>tower</color>";
  const std::string plain = "Fly to the tower";
  hud->SetInstruction(msg, 0.0f, 0.3f);
  EXPECT_TRUE(On(hud->CanvasInstruction));
  EXPECT_EQ(hud->countTotalInstruction, kv::MissionGui::kForever);
  Simulate(0.28f);
  EXPECT_EQ(Banner(), "") << "nothing during the delay";
  // One letter per 0.04 s at most: 0.02 s frames give one every other frame.
  Simulate(0.3f + 0.04f * 5 - 0.28f + 0.01f);
  EXPECT_GE(Banner().size(), 3u);
  EXPECT_LE(Banner().size(), 6u);
  EXPECT_EQ(Banner(), plain.substr(0, Banner().size()));
  Simulate(2.0f);
  EXPECT_EQ(Banner(), msg) << "the coloured text once typed";
  Simulate(30.0f);
  EXPECT_TRUE(On(hud->CanvasInstruction)) << "time 0 keeps it up";

  // A new instruction restarts from its delay; this one hides after 1 s.
  hud->SetInstruction("<color=white>Go</color>", 1.0f, 0.0f);
  Simulate(0.3f);
  EXPECT_EQ(Banner(), std::string("<color=white>Go").substr(0, Banner().size()))
      << "other tags are typed as letters";
  EXPECT_GT(Banner().size(), 3u);
  Simulate(0.5f);
  EXPECT_EQ(Banner(), "<color=white>Go</color>") << "then shown with their colour";
  Simulate(0.18f);
  EXPECT_TRUE(On(hud->CanvasInstruction));
  Simulate(0.06f);
  EXPECT_FALSE(On(hud->CanvasInstruction));
  EXPECT_FALSE(hud->isInstruction);

  // A delay longer than the time: up and empty until the delay is over.
  hud->SetInstruction("Never read", 2.0f, 3.0f);
  Simulate(2.96f);
  EXPECT_TRUE(On(hud->CanvasInstruction));
  EXPECT_EQ(Banner(), "");
  Simulate(0.06f);
  EXPECT_FALSE(On(hud->CanvasInstruction));
  EXPECT_EQ(Banner(), "");

  // The banner stops with the time scale.
  hud->SetInstruction("Paused", 0.0f, 0.0f);
  ke::Time::timeScale = 0.0f;
  Simulate(1.0f);
  EXPECT_EQ(Banner(), "");
  ke::Time::timeScale = 1.0f;
}

TEST_F(MissionHudTest, GaugeIconsBarColourLabelThreeAndScores) {
  Launch();
  struct Case {
    const char* keyword;
    const std::string* icon;  // null: unchanged
    bool blue;
  };
  const Case cases[] = {
      {"content", &hud->spriteContent, false},         {"pascontent", &hud->spritePasContent, false},
      {"distance", &hud->spriteDistance, false},       {"pasdistance", &hud->spritePasDistance, false},
      {"nearground", &hud->spriteNearGround, false},   {"pasnearground", &hud->spritePasNearGround, false},
      {"water", &hud->spriteWater, true},              {"speed", &hud->spriteSpeed, false},
      {"water", &hud->spriteWater, true},              {"nonsense", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    const std::string before = hud->progressBarLabel->sprite;
    hud->SetProgressBarLabel(c.keyword);
    EXPECT_EQ(hud->progressBarLabel->sprite, c.icon ? *c.icon : before);
    EXPECT_EQ(hud->progressBarJauge->sprite, c.blue ? hud->spriteJaugeBlue : hud->spriteJaugeRed);
  }
  EXPECT_NE(hud->spriteJaugeBlue, hud->spriteJaugeRed);

  hud->SetProgressBar(0.4f);
  EXPECT_FLOAT_EQ(hud->progressBar->fillAmount, 0.4f);
  hud->SetLabel3(true);
  EXPECT_EQ(hud->txtLabel3->text, "<color=lime>OK</color>");
  EXPECT_EQ(hud->spriteLabel3->color, ke::Color(0, 1, 0, 1));
  hud->SetLabel3(false);
  EXPECT_EQ(hud->txtLabel3->text, "<color=white>OK</color>");
  EXPECT_EQ(hud->spriteLabel3->color, ke::Color(1, 1, 1, 1));
  hud->SetScore("12 s");
  hud->SetScore2("3 / 5");
  EXPECT_EQ(hud->scoreTexte->text, "12 s");
  EXPECT_EQ(hud->scoreTexte2->text, "3 / 5");
}

TEST_F(MissionHudTest, ChecklistTicksResetsForTheNextItemAndEnds) {
  mission->Type = MT::ChecklistStar;
  Launch();
  ke::Animator* tick = hud->checkAnim.get();
  ASSERT_TRUE(tick);
  hud->SetNewCheck("Engine on");
  EXPECT_TRUE(tick->gameObject->activeInHierarchy());
  EXPECT_EQ(hud->checkListTexte->text, "Engine on");
  hud->SetCheckOK();
  Step(2);
  EXPECT_TRUE(tick->GetCurrentAnimatorStateInfo(0).IsName("Check"));
  hud->SetNewCheck("Flaps down");  // right after a tick: the tick goes back first
  Step(2);
  EXPECT_TRUE(tick->GetCurrentAnimatorStateInfo(0).IsName("Uncheck"));
  EXPECT_EQ(hud->checkListTexte->text, "Flaps down");
  hud->SetCheckAllOK();
  EXPECT_EQ(hud->checkListTexte->text, "Checklist <color=lime>OK</color>");
  EXPECT_FALSE(tick->gameObject->activeInHierarchy());
}

}  // namespace
