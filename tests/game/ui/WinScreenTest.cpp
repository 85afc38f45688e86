// The win screen on the shipped play scene: the rewards saved at once, the
// reveal, the continue path with its rating page, the reward advert paying
// exactly once on the screen that asked, the interstitial pacing, and a
// store killed after the win's save.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/ControlManager.h"
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/RankManager.h"
#include "tests/game/ui/ResultSceneFixture.h"

namespace {

using ke::Prefs;
using kv::Config;

// A win here takes the game's own route through briefing, script end and panel, so saving, reveal
// and buttons are tested together. The reveal runs over many frames, and the buttons refuse a Tap
// until RevealAll has stepped through it.
class WinScreenTest : public kt::ResultSceneTest {
 protected:
  // The mission is won through its briefing and its script's end; the panel
  // shows on the next frame.
  void WinMission(kv::MissionOne* m) {
    BeginMission(m);
    MissionSucceeds();
    Step(2);
  }
  // Until the reward-advert and continue buttons answer.
  void RevealAll() {
    // The loop is capped at 400 frames, 8 s at the fixed step, so a reveal that never finishes
    // fails an assertion later instead of hanging the run.
    for (int i = 0; i < 400 && !(win->BtContinue && win->BtContinue->interactable); ++i) Step(1);
  }
  // An object under a hidden parent counts as not shown, even if it is active itself.
  static bool Shown(const ke::Ref<ke::GameObject>& go) { return go && go->activeInHierarchy(); }
};

TEST_F(WinScreenTest, RewardsAreSavedTheMomentThePanelOpens) {
  struct Case {
    const char* name;
    int rank, best, rankPrice, picked, savedStars;
    int wantRank, wantStarsAdded;
    bool top, newBest;
  };
  // The new rank is the old one plus the rank price plus 150 per star picked up, held at 24000:
  // 1000 + 200 + 3 * 150 = 1650, while 23900 + 500 stops at 24000. The mission's own stars are
  // topped up to three, so one saved star leaves two to add.
  const Case cases[] = {
      {"first win", 0, 0, 500, 0, 0, 500, 3, false, true},
      {"clamped at the top of the ladder", 23900, 23900, 500, 2, 0, 24000, 3, true, true},
      {"stars picked up pay 150 each", 1000, 1000, 200, 3, 0, 1650, 3, false, true},
      {"won before: no stars, no new best", 1000, 9000, 300, 0, 3, 1300, 0, false, false},
      {"saved with one star adds two", 0, 0, 100, 0, 1, 100, 2, false, true},
      {"exactly at the best rank counts as a new best", 800, 1000, 200, 0, 0, 1000, 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the saved store and the values in memory are reset, or the case before would leak into
    // this one. The progress is then written before Load, which reads it.
    Prefs::ResetForTests();
    Config::ResetForTests();
    SaveProgress(c.rank, c.best, 10, 1000);
    Prefs::SetInt("mission_1", c.savedStars);
    Load();
    // The "mission_1" key saved above belongs to this mission only if its Id is 1.
    ASSERT_EQ(mission->Id, 1);
    // The shipped prices are replaced after loading and before the win, which is when they are
    // paid out.
    mission->RankPrice = c.rankPrice;
    mission->CashPrice = 300;
    BeginMission(mission);
    maps->winGetStar = c.picked;
    MissionSucceeds();
    Step(2);
    ASSERT_EQ(Config::Step, 9);
    EXPECT_TRUE(Shown(dialogs->WinUI));
    EXPECT_FALSE(Shown(dialogs->CanvasIngame));
    // Saved before any reveal.
    EXPECT_EQ(Prefs::GetInt("rank", -1), c.wantRank);
    EXPECT_EQ(Prefs::GetInt("mission_1", -1), 3);
    EXPECT_EQ(Prefs::GetInt("stars", 10), 10 + c.wantStarsAdded);
    EXPECT_EQ(Prefs::GetInt("coins", -1), 1300);
    // The best rank moves only when the new rank reaches it. With a best of 9000, a win ending at
    // 1300 leaves it alone.
    EXPECT_EQ(Prefs::GetInt("highrank", -1), c.newBest ? c.wantRank : c.best);
    EXPECT_EQ(Config::RANK, c.wantRank);
    EXPECT_EQ(win->haveNewhighrank, c.newBest);
    // The win uses up the picked-up stars, so they are not there to be paid again by the next one.
    EXPECT_EQ(maps->winGetStar, 0);
    EXPECT_EQ(win->StarRankBonus->activeSelf(), c.picked > 0);
    // The rewards are already saved here, so the locked button only holds the player for the
    // reveal.
    EXPECT_FALSE(win->BtContinue->interactable);

    RevealAll();
    EXPECT_TRUE(win->BtContinue->interactable && win->BtX2->interactable);
    Simulate(0.5f);  // the coin count-up ends
    EXPECT_TRUE(Shown(win->goRank) && Shown(win->goWonRank));
    // The text shows the mission's price alone, without the star bonus or the cap: at the top it
    // reads +500 although only 100 points were added.
    EXPECT_EQ(win->expWonRank->text, "+" + std::to_string(c.rankPrice));
    EXPECT_EQ(win->txtCoinsPrice->text, "x300");
    EXPECT_EQ(Shown(win->goNextRankFinished), c.top);
    EXPECT_EQ(Shown(win->goNextRank), !c.top);
    if (!c.top) {
      // At 1300 points the level is 0 and the next starts at 2000, so the text is +700. At 24000
      // the same sum would give 0, which is why the top of the ladder has its own object.
      const int next = (kv::RankManager::GetPalierFromRank(c.wantRank) + 1) * kv::RankManager::PALIER_RANK;
      EXPECT_EQ(win->expNextRank->text, "+" + std::to_string(next - c.wantRank));
    }
    EXPECT_EQ(win->txtCurrentRank->text, kv::RankManager::Item(kv::RankManager::GetPalierFromRank(c.wantRank)).name);
  }
}

TEST_F(WinScreenTest, ContinueGivesTheControlsBackAndRatingComesOnTheSecondFifthAndNinth) {
  Load();
  kv::ControlManager* control = Config::MyControl.get();
  ASSERT_TRUE(control && control->CanvasAllControl);
  for (int c = 0; c < 10; ++c) {
    SCOPED_TRACE("continue " + std::to_string(c + 1));
    // The same mission is won each time, so the saved counter follows the continues and not the
    // number of different missions.
    WinMission(mission);
    RevealAll();
    ASSERT_TRUE(Tap(win->BtContinue));
    // The index starts at 0, so 1, 4 and 8 are the second, fifth and ninth continue.
    const bool rating = c == 1 || c == 4 || c == 8;
    EXPECT_EQ(Prefs::GetInt("RateMissionCompleted", 0), c + 1);
    EXPECT_EQ(Shown(win->canvasRate), rating);
    if (rating) {
      EXPECT_EQ(Config::Step, 9) << "the rating page comes before continuing";
      ASSERT_TRUE(Tap(Wired(win->canvasRate.get(), "OnClickRateLater")));
    }
    // Both ways end in the same state, whether or not the rating page came in between.
    EXPECT_EQ(Config::Step, 5);
    EXPECT_EQ(Config::MissionStep, 0);
    EXPECT_FALSE(Shown(dialogs->WinUI));
    EXPECT_TRUE(Shown(dialogs->CanvasIngame));
    EXPECT_TRUE(control->CanvasAllControl->activeSelf());
    // The officer has to be back on foot before the next round puts him in the vehicle again.
    Simulate(2.0f);  // back on foot beside the vehicle
    EXPECT_EQ(Config::PlayerControl, Config::PlayerControlEnum::Character);
  }
}

TEST_F(WinScreenTest, ARewardAdvertDoublesTheCoinsExactlyOnce) {
  Load();
  kv::AdMob_Manager* ads = Ads();
  mission->CashPrice = 300;
  Config::COINS = 1000;
  WinMission(mission);
  RevealAll();
  ASSERT_TRUE(Tap(win->BtX2));
  // The button still answers while the advert loads, so it is the pending reward that must keep a
  // second handler from being added.
  ASSERT_TRUE(Tap(win->BtX2));  // a second tap while the advert loads
  EXPECT_EQ(kv::AdMob_Manager::OnRewardAdRewarded.Count(), 1u) << "one handler per pending reward";
  ads->CloseRewardAd(0, true);
  // The advert pays the mission's price a second time, not the whole balance: 1000 + 300 from the
  // win + 300 = 1600.
  EXPECT_EQ(Config::COINS, 1600);
  EXPECT_EQ(Prefs::GetInt("coins", 0), 1600);
  EXPECT_FALSE(Shown(win->DoubleRewardGO));
  Simulate(2.0f);
  EXPECT_EQ(win->txtCoinsPrice->text, "x600");
  // A reward granted later to another screen pays nothing here.
  kv::AdMob_Manager::OnRewardAdRewarded.Raise(kv::AdMob_Manager::Reward{"coins", 1.0});
  // The handler is gone once it has paid, so an event raised for another screen finds nothing
  // here.
  EXPECT_EQ(Config::COINS, 1600);
}

TEST_F(WinScreenTest, AnAdvertClosedEarlyOrAScreenLeftPaysNothingLater) {
  Load();
  kv::AdMob_Manager* ads = Ads();
  mission->CashPrice = 300;
  Config::COINS = 1000;
  WinMission(mission);
  RevealAll();
  ASSERT_TRUE(Tap(win->BtX2));
  ads->CloseRewardAd(0, false);  // closed before the end
  EXPECT_EQ(Config::COINS, 1300);
  // Closing early also ends the pending state. Without that, the reward raised next for another
  // screen would be paid here.
  EXPECT_FALSE(win->RewardPending());
  EXPECT_TRUE(Shown(win->DoubleRewardGO)) << "the offer stays";
  // Another screen's advert pays its own reward: not this screen's.
  kv::AdMob_Manager::OnRewardAdRewarded.Raise(kv::AdMob_Manager::Reward{"coins", 1.0});
  EXPECT_EQ(Config::COINS, 1300);

  // Asked again, then the screen is left before any answer.
  ads->rewardIsReady[0] = true;
  ASSERT_TRUE(Tap(win->BtX2));
  ASSERT_TRUE(win->RewardPending());
  ASSERT_TRUE(Tap(win->BtContinue));
  EXPECT_FALSE(win->RewardPending());
  // Leaving the screen removes the handler, so the advert that finishes afterwards with its reward
  // has nobody to pay.
  EXPECT_EQ(kv::AdMob_Manager::OnRewardAdRewarded.Count(), 0u);
  ads->CloseRewardAd(0, true);
  EXPECT_EQ(Config::COINS, 1300);
}

TEST_F(WinScreenTest, InterstitialPacingWithEachPeriod) {
  struct Case {
    int pubHz;
    bool noAds, respectNoAds;
    std::vector<bool> loaded;  // an interstitial loaded at each result
    std::vector<int> shownAt;  // results that show one
    int finalCount;
  };
  // The counter moves only when an advert is loaded. With a period of 2, the first result has none
  // and leaves it at 0, then results 1 to 4 see counts 0, 1, 2, 3 and show at 0 and 2. A period of
  // 0 shows only at count 0, and -1 shows at every loaded result. Respecting the adverts-off
  // switch skips the counting too.
  const Case cases[] = {
      {2, false, true, {false, true, true, true, true}, {1, 3}, 4},
      {0, false, true, {true, true, true, true}, {0}, 4},
      {-1, false, true, {true, false, true, true}, {0, 2, 3}, 3},
      {2, true, true, {true, true}, {}, 0},
      {2, true, false, {true, true}, {0}, 2},  // the lost screen does not test the adverts-off switch
  };
  Load();
  kv::AdMob_Manager* ads = Ads();
  for (const Case& c : cases) {
    SCOPED_TRACE("PubHz " + std::to_string(c.pubHz) + (c.noAds ? " adverts off" : ""));
    Config::PubHz = c.pubHz;
    Config::NOADS = c.noAds;
    // The scene is loaded once for all cases, so the shared counter has to start again from 0 in
    // each.
    Config::nbMissionJouer = 0;
    std::vector<int> shown;
    for (size_t i = 0; i < c.loaded.size(); ++i) {
      ads->intIsReady[0] = c.loaded[i];
      ads->intIsVisible[0] = false;
      const size_t before = ads->requests.size();
      kv::WinGui::Pacing(c.respectNoAds);
      // The request list keeps growing, so only the entries added by this call are credited to
      // this result.
      for (size_t r = before; r < ads->requests.size(); ++r)
        if (ads->requests[r].kind == "interstitial") shown.push_back(int(i));
    }
    EXPECT_EQ(shown, c.shownAt);
    EXPECT_EQ(Config::nbMissionJouer, c.finalCount);
  }
}

TEST_F(WinScreenTest, AStoreKilledAfterTheWinsSaveNeverPaysTwiceOnRestart) {
  Load();
  kv::AdMob_Manager* ads = Ads();
  // The directory is remembered so that each restart opens the same store.
  const std::string dir = Prefs::dataDir();
  mission->CashPrice = 300;
  mission->RankPrice = 500;
  WinMission(mission);
  RevealAll();
  ASSERT_TRUE(Tap(win->BtX2));
  ads->CloseRewardAd(0, true);  // the doubled coins are saved at once
  // The fresh game has no coins, so this is 300 from the win and 300 from the advert.
  ASSERT_EQ(Config::COINS, 600);
  // Killed before the continue's save.
  Prefs::Close();

  // The second restart would reveal a payment that the first one made and saved.
  for (int restart = 0; restart < 2; ++restart) {
    SCOPED_TRACE("restart " + std::to_string(restart + 1));
    // Clearing the values in memory makes the checks below read what was really stored.
    Config::ResetForTests();
    ASSERT_TRUE(Prefs::Open(dir));
    Load();
    EXPECT_EQ(Config::COINS, 600);
    EXPECT_EQ(Config::STARS, 3);
    EXPECT_EQ(Config::RANK, 500);
    EXPECT_EQ(Prefs::GetInt("mission_1", 0), 3);
    // The counter is raised by the continue button, which was not reached before the store closed.
    EXPECT_EQ(Prefs::GetInt("RateMissionCompleted", 0), 0);
    Simulate(5.0f);
    EXPECT_FALSE(Shown(dialogs->WinUI)) << "nothing reopens the win";
    EXPECT_EQ(Config::COINS, 600);
    Prefs::Close();
  }
}

TEST_F(WinScreenTest, TheBriefingShowsTheRankBadge) {
  SaveProgress(4100, 4100, 0, 0);
  Load();
  kv::LoadingMissionGui* briefing = dialogs->myLoadingGui.get();
  ASSERT_TRUE(briefing && briefing->imgCurrentRank && briefing->txtCurrentRank);
  // The mission is taken but not begun, so the briefing is still up when its badge is read.
  maps->isChooseMission = true;
  maps->GetInVehicle(mission);
  Simulate(1.0f);
  const kv::RankItem& level2 = kv::RankManager::Item(2);
  // The name is checked first because two empty texts would also compare as equal.
  EXPECT_FALSE(level2.name.empty());
  EXPECT_EQ(briefing->txtCurrentRank->text, level2.name);
  EXPECT_EQ(briefing->imgCurrentRank->sprite, level2.img);
}

}  // namespace
