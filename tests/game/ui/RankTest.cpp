// The rank ladder: level thresholds, the gift keys a gift may set, and on the
// shipped play scene the badge, and the rank screen animating on real-time
// frames at time scale 0 and handing out each gift once.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/GiftUI.h"
#include "game/ui/RankBadgeUI.h"
#include "game/ui/RankManager.h"
#include "game/ui/RankOne.h"
#include "game/ui/RankUI.h"
#include "tests/game/ui/ResultSceneFixture.h"

namespace {

using ke::Prefs;
using kv::Config;
using kv::RankManager;

// A level spans 2000 points, so 3999 is still level 1 and 4000 is level 2. The cases hold both
// ends as well: 24000 divides to 12 but stays at 11, the last rung, and negative points give level
// 0.
TEST(RankLevels, ThresholdsOfTheTwelveLevels) {
  const struct {
    int points, level;
  } cases[] = {{0, 0},      {1999, 0},   {2000, 1},   {3999, 1}, {4000, 2}, {22000, 11},
               {23999, 11}, {24000, 11}, {90000, 11}, {-1, 0},   {-5000, 0}};
  for (const auto& c : cases) EXPECT_EQ(RankManager::GetPalierFromRank(c.points), c.level) << c.points;
}

// A gift hands itself out by writing 1 under its own id in the saved preferences, so an id such as
// "coins" would replace the player's balance with 1. Ids beginning like the game's own marks,
// "gift-" or "ads-", are refused too, and so is an empty id.
TEST(RankLevels, AGiftMayNotNameTheGamesOwnProgressKeys) {
  const struct {
    const char* id;
    bool allowed;
  } cases[] = {{"vehicle-105", true},   {"character-3", true},    {"golden_livery", true},
               {"coins", false},        {"rank", false},          {"highrank", false},
               {"stars", false},        {"mission_4", false},     {"gift-vehicle-105", false},
               {"lastrankshow", false}, {"ads-vehicle-6", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(kv::GiftUI::IsAllowedUnlockID(c.id), c.allowed) << c.id;
}

class RankScreenTest : public kt::ResultSceneTest {
 protected:
  // SaveProgress and the "lastrankshow" key have to be written before this call, because the
  // scene's start-up reads the saved progress.
  void LoadScreen() {
    Load();
    ASSERT_TRUE(dialogs->CanvasRank && dialogs->RankBadge);
    screen = dialogs->CanvasRank->GetComponent<kv::RankUI>();
    ASSERT_TRUE(screen);
  }
  // The player taps the heads-up badge.
  void Open() {
    ASSERT_TRUE(Tap(dialogs->RankBadge->GetComponent<ke::Button>()));
    ASSERT_EQ(Config::Step, 44);
    ASSERT_EQ(ke::Time::timeScale, 0.0f);
    // GiftOf indexes the ladder without a bounds check, so the rung count is checked here first.
    ASSERT_EQ(screen->AllRankUI.size(), size_t(RankManager::NB_RANK)) << "one rung per level";
  }
  // Rungs are indexed by level from 0. The result is null for a rung without a gift, so callers
  // assert it.
  kv::GiftUI* GiftOf(int level) { return screen->AllRankUI[size_t(level)]->GiftGO.get(); }
  kv::RankUI* screen = nullptr;
};

TEST_F(RankScreenTest, TheBadgeShowsTheCurrentLevel) {
  SaveProgress(4100, 4100, 0, 0);
  LoadScreen();
  auto* badge = dialogs->RankBadge->GetComponent<kv::RankBadgeUI>();
  ASSERT_TRUE(badge && badge->txtCurrentRank && badge->imgCurrentRank);
  EXPECT_EQ(badge->txtCurrentRank->text, RankManager::Item(2).name);
  EXPECT_EQ(badge->imgCurrentRank->sprite, RankManager::Item(2).img);
  for (int level = 0; level < RankManager::NB_RANK; ++level) EXPECT_FALSE(RankManager::Item(level).name.empty());
}

// The run goes from 3900 to 4100 points, so it starts on level 1 and crosses 4000 into level 2.
TEST_F(RankScreenTest, TheLadderAnimatesOnRealTimeFramesAndHandsOutEachGiftOnce) {
  SaveProgress(4100, 4100, 0, 0);
  Prefs::SetInt("lastrankshow", 3900);
  LoadScreen();
  Step(1);
  Open();
  kv::GiftUI* gift = GiftOf(1);
  ASSERT_TRUE(gift) << "the shipped ladder has a gift at level 1";
  const std::string key = gift->UnlockID;
  EXPECT_EQ(Prefs::GetInt(key, 0), 0);
  Step(1);  // the animation starts a frame after opening
  Step(5);
  // Five steps of 20 points have brought the display to about 4000. The saved value still reads
  // 3900 because it is written when the animation ends, not along the way.
  EXPECT_EQ(Prefs::GetInt("lastrankshow", 0), 3900) << "still animating at time scale 0";
  EXPECT_EQ(Prefs::GetInt(key, 0), 1) << "the level the animation starts from hands out its gift";
  Step(5);  // 200 points in 20-point steps
  EXPECT_EQ(Prefs::GetInt("lastrankshow", 0), 4100);
  // Two keys are written: the bare id unlocks the item, and the "gift-" key remembers that the
  // gift was handed out.
  EXPECT_EQ(Prefs::GetInt("gift-" + key, 0), 1);
  EXPECT_TRUE(screen->AllRankUI[2]->CurrentRankGO->activeSelf());
  EXPECT_FALSE(screen->AllRankUI[1]->CurrentRankGO->activeSelf());
  EXPECT_TRUE(gift->GiftOKGO->activeSelf());
  // The curve is evaluated in levels, not points: 4100 / 2000 is 2.05.
  EXPECT_NEAR(screen->FillProgress->fillAmount, screen->FillCurve.Evaluate(4100.0f / 2000.0f), 1e-4f);

  ASSERT_TRUE(Tap(Wired(dialogs->CanvasRank.get(), "OnClickClose")));
  EXPECT_EQ(Config::Step, 5) << "the step before opening comes back";
  EXPECT_EQ(ke::Time::timeScale, 1.0f);
  EXPECT_FALSE(dialogs->CanvasRank->activeSelf());

  // Opened again at once: nothing animates and nothing is handed out again.
  Prefs::SetInt(key, 0);
  Open();
  Step(3);
  // The unlock key was set back to 0 by hand while the "gift-" mark stayed at 1, so a second
  // hand-out would show here as 1.
  EXPECT_EQ(Prefs::GetInt(key, 0), 0);
  EXPECT_TRUE(gift->GiftOKGO->activeSelf()) << "the handed-out look stays";
  ASSERT_TRUE(Tap(Wired(dialogs->CanvasRank.get(), "OnClickClose")));
  EXPECT_EQ(Config::Step, 5) << "one close runs one handler";
}

TEST_F(RankScreenTest, AGiftNamingAProgressKeyIsRefusedAndLogged) {
  SaveProgress(2100, 2100, 0, 5000);
  LoadScreen();
  AllowError("GiftUI");
  // 1900 points is level 0, so the gift on rung 1 is reached only when the animation passes 2000.
  // That leaves time to change its id after opening.
  Prefs::SetInt("lastrankshow", 1900);
  Step(1);
  Open();
  kv::GiftUI* gift = GiftOf(1);
  ASSERT_TRUE(gift);
  gift->UnlockID = "coins";  // damaged scene data
  // One frame to start and ten 20-point steps make 11 frames, so 12 leaves one spare.
  Step(12);
  EXPECT_EQ(Config::COINS, 5000);
  // The live balance and the saved one are checked separately, since a hand-out would write to the
  // saved key.
  EXPECT_EQ(Prefs::GetInt("coins", 0), 5000);
  EXPECT_EQ(Prefs::GetInt("gift-coins", 0), 0);
  EXPECT_EQ(Prefs::GetInt("lastrankshow", 0), 2100) << "the ladder still ends its animation";
  bool logged = false;
  for (const std::string& e : errors) logged = logged || e.find("GiftUI") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
