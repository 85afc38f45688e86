// Hidden stars: a pickup pays a star and 300 rank points without the win
// screen's cap, saves at once, pays once, and stays taken in a later run.
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/core/Config.h"
#include "game/missions/StarsMain.h"
#include "game/missions/StarsOne.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;

class HiddenStarsTest : public kt::GameTest {
 public:
  kv::StarsMain* BuildStars(int count) {
    ke::GameObject* root = Make("Stars");
    for (int i = 0; i < count; ++i) {
      ke::GameObject* go = Make("Star" + std::to_string(i));
      go->transform->SetParent(root->transform, false);
      go->AddComponent<kv::StarsOne>()->ID = 100 + i;
    }
    auto* main = root->AddComponent<kv::StarsMain>();
    Step(1);
    return main;
  }
};

TEST_F(HiddenStarsTest, PickupPaysOnceAndSavesAtOnce) {
  Config::RANK = 24000;
  Config::HIGHESTRANK = 24000;
  kv::StarsMain* stars = BuildStars(2);
  ASSERT_EQ(stars->allStars.size(), 2u);
  kv::StarsOne* first = stars->allStars[0].get();
  EXPECT_TRUE(first->Take());
  EXPECT_FALSE(first->Take());  // a second collider in the same step
  EXPECT_EQ(Config::STARS, 1);
  EXPECT_EQ(Config::RANK, 24300);
  EXPECT_EQ(stars->lastPopupText, "Police Stars\n1 / 90");
  // Written to the store at once: reopening the saved database keeps it.
  const std::string dir = ke::Prefs::dataDir();
  ke::Prefs::Close();
  ASSERT_TRUE(ke::Prefs::Open(dir));
  EXPECT_EQ(ke::Prefs::GetInt("stars"), 1);
  EXPECT_EQ(ke::Prefs::GetInt("rank"), 24300);
  EXPECT_EQ(ke::Prefs::GetInt("highrank"), 24300);
  EXPECT_EQ(ke::Prefs::GetInt("findstars"), 1);
  EXPECT_EQ(ke::Prefs::GetInt("star-100"), 1);
  EXPECT_FALSE(first->gameObject->activeSelf());
}

TEST_F(HiddenStarsTest, TakenStarStaysHiddenAndMissionsHideTheRest) {
  ke::Prefs::SetInt("star-101", 1);
  ke::Prefs::SetInt("findstars", 1);
  kv::StarsMain* stars = BuildStars(2);
  EXPECT_EQ(stars->findStars, 1);
  kv::StarsOne* taken = stars->allStars[1].get();
  EXPECT_FALSE(taken->Available);
  stars->ActiveAllStars(false);
  EXPECT_FALSE(stars->gameObject->activeSelf());
  EXPECT_FALSE(stars->allStars[0]->gameObject->activeSelf());
  stars->ActiveAllStars(true);
  EXPECT_TRUE(stars->gameObject->activeSelf());
  EXPECT_TRUE(stars->allStars[0]->gameObject->activeSelf());
  EXPECT_FALSE(taken->gameObject->activeSelf());
}

}  // namespace
