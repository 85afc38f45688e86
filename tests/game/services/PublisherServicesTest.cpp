// The publisher services as the game reaches them: the ad manager's flags
// and recorded requests, the consent flow's main-thread completion, and the
// saved flags of each service. Analytics and the plug-in bridge have their
// own tests.
#include <gtest/gtest.h>

#include "engine/services/VornikPlugin.h"
#include "engine/storage/Prefs.h"
#include "game/services/AdMob_Manager.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/services/PersonalisationManager.h"
#include "game/services/RatingPopupManager.h"
#include "game/services/VornikCore.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ServicesFixture.h"

namespace {

using kv::AdMob_Manager;
using kv::FirebaseAnalyticsManager;

// Each test owns its data folder, so the flags it saves are not shared with the other tests.
class PublisherServicesTest : public kt::GameTest {
 public:
  kt::OwnDataFolder dataFolder;
  // One frame passes before the pointer is returned, so a test starts with a manager that has
  // already been through its first frame but has not been initialised.
  AdMob_Manager* MakeAds() {
    auto* ads = Make("ThirdParty")->AddComponent<AdMob_Manager>();
    Step(1);
    return ads;
  }
};

TEST_F(PublisherServicesTest, AdvertsStayUnreadyAndRequestsAreRecorded) {
  AdMob_Manager* ads = MakeAds();
  ASSERT_EQ(AdMob_Manager::instance.get(), ads);
  ASSERT_EQ(ads->intIsReady.size(), 1u);
  EXPECT_FALSE(ads->intIsReady[0]);
  EXPECT_FALSE(ads->rewardIsReady[0]);

  // Before initialisation nothing is asked of the service.
  ads->ShowInterstitialAd(true, 0);
  EXPECT_TRUE(ads->requests.empty());

  int readyRaised = 0;
  // The event is static and outlives the test body, while the handler captures a local by
  // reference. The token is kept so the handler can be removed before that local goes away.
  const int token = AdMob_Manager::OnAdMobReady.Add([&] { ++readyRaised; });
  ads->InitializeAdMob();
  EXPECT_FALSE(ads->isAdMobInitialized);  // completes on the main thread
  Step(1);
  AdMob_Manager::OnAdMobReady.Remove(token);
  EXPECT_TRUE(ads->isAdMobInitialized);
  EXPECT_EQ(readyRaised, 1);

  ads->ShowInterstitialAd(true, 0);
  ads->ShowRewardAd(0);
  ads->ShowRewardAd(3);  // no such slot
  // Three calls leave two records, because the reward call for slot 3 is dropped. The count is
  // asserted first so the indexing below stays in range.
  ASSERT_EQ(ads->requests.size(), 2u);
  EXPECT_EQ(ads->requests[0].kind, "interstitial");
  // The slot is not ready, so what gets recorded is a load, and intWantedVisible keeps the wish to
  // show it.
  EXPECT_EQ(ads->requests[0].action, "load");
  EXPECT_TRUE(ads->intWantedVisible[0]);
  EXPECT_EQ(ads->requests[1].kind, "reward");

  // Adverts off: interstitials and banners stop, the switch is saved at once.
  ads->SetAdsRemoved(true);
  ads->ShowInterstitialAd(true, 0);
  ads->ShowBannerAd(0, false);
  EXPECT_EQ(ads->requests.size(), 2u);
  // No frame has passed since SetAdsRemoved, so the value must have been written inside that call.
  EXPECT_EQ(ke::Prefs::GetInt(AdMob_Manager::PREF_ADS_REMOVED), 1);
}

TEST_F(PublisherServicesTest, RewardHandlerDetachingItselfRunsOnce) {
  int paid = 0;
  int token = 0;
  // The handler removes itself while Raise is still running it. It captures token by reference
  // because Add returns the value only after the lambda has been built.
  token = AdMob_Manager::OnRewardAdRewarded.Add([&](const AdMob_Manager::Reward&) {
    ++paid;
    AdMob_Manager::OnRewardAdRewarded.Remove(token);
  });
  AdMob_Manager::OnRewardAdRewarded.Raise({"coins", 1});
  AdMob_Manager::OnRewardAdRewarded.Raise({"coins", 1});
  EXPECT_EQ(paid, 1);
}

TEST_F(PublisherServicesTest, AdInspectorFirstAsksForARestart) {
  AdMob_Manager* ads = MakeAds();
  ads->InitializeAdMob();
  Step(1);
  ads->OpenAdInspector();
  // The first call only turns test mode on and shows the toast. The second finds the mode already
  // on and records the inspector request.
  EXPECT_EQ(ke::Prefs::GetInt(AdMob_Manager::PREF_TEST_MODE), 1);
  ASSERT_EQ(ke::VornikPlugin::Toasts().size(), 1u);
  EXPECT_EQ(ke::VornikPlugin::Toasts()[0].message, "Restart the app to get test ads and use the ad inspector!");
  EXPECT_TRUE(ads->requests.empty());
  ads->OpenAdInspector();
  ASSERT_EQ(ads->requests.size(), 1u);
  EXPECT_EQ(ads->requests[0].kind, "inspector");
}

TEST_F(PublisherServicesTest, ConsentFlowCompletesOnTheMainThreadAndResetClearsTheFlag) {
  auto* ads = MakeAds();
  auto* consent = Make("Consent")->AddComponent<kv::PersonalisationManager>();
  bool done = false;
  // The callback writes to a local through a reference, so the frame that delivers it has to run
  // before the test ends.
  consent->DoAuthFlow([&] { done = true; }, false, "LOADING");
  EXPECT_FALSE(done);
  EXPECT_EQ(consent->clickLockText, "LOADING");
  Step(1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(consent->clickLockText.empty());
  EXPECT_TRUE(ads->IsPersonalisationGranted());
  consent->ResetConsent();
  // The default of -1 tells a stored 0 from a missing key: the reset must write the refusal, not
  // delete the entry.
  EXPECT_EQ(ke::Prefs::GetInt("personalisation_granted", -1), 0);
}

TEST_F(PublisherServicesTest, RatePromptWaitsForTheReviewRequestAndIsSaved) {
  auto* rating = Make("Rating")->AddComponent<kv::RatingPopupManager>();
  rating->reviewRequestDone = false;
  rating->ShowRatePrompt();
  // Two frames go by with the request still open, which shows that the prompt waits on the flag
  // and not on a frame count.
  Step(2);
  EXPECT_EQ(rating->reviewLaunches, 0);
  rating->reviewRequestDone = true;
  Step(1);
  EXPECT_EQ(rating->reviewLaunches, 1);
  EXPECT_TRUE(rating->hasSeenRatePrompt);
  EXPECT_EQ(ke::Prefs::GetInt("rate_prompted"), 1);
}

}  // namespace
