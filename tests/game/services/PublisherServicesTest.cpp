// The publisher services as the game reaches them: analytics names cleaned
// and recorded, the ad manager's flags and recorded requests, the consent
// flow's main-thread completion, and the saved flags of each service.
#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "game/services/AdMob_Manager.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/services/PersonalisationManager.h"
#include "game/services/RatingPopupManager.h"
#include "game/services/VornikCore.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::AdMob_Manager;
using kv::FirebaseAnalyticsManager;

class PublisherServicesTest : public kt::GameTest {
 public:
  AdMob_Manager* MakeAds() {
    auto* ads = Make("ThirdParty")->AddComponent<AdMob_Manager>();
    Step(1);
    return ads;
  }
};

TEST_F(PublisherServicesTest, AnalyticsCleansNamesAndDropsEmptyOnes) {
  struct Case {
    std::string in;
    FirebaseAnalyticsManager::FormatType type;
    std::string out;
  } cases[] = {
      {"Main Menu", FirebaseAnalyticsManager::EventName, "main_menu"},
      {"Freeflight crash", FirebaseAnalyticsManager::EventParameterName, "freeflight_crash"},
      {"Race.Score (Lap)", FirebaseAnalyticsManager::EventParameterValue, "race.score__lap_"},
      {"Race.Score (Lap)", FirebaseAnalyticsManager::UserPropertyName, "race_score__lap_"},
      {std::string(50, 'a'), FirebaseAnalyticsManager::EventName, std::string(40, 'a')},
      {std::string(40, 'b'), FirebaseAnalyticsManager::UserPropertyValue, std::string(36, 'b')},
  };
  for (auto& c : cases) EXPECT_EQ(FirebaseAnalyticsManager::FixFormatting(c.in, c.type), c.out) << c.in;

  FirebaseAnalyticsManager::LogEvent("Won", "Mission 7", 12.5f);
  FirebaseAnalyticsManager::LogEvent("Won", "", 3);
  FirebaseAnalyticsManager::LogScreen("Freeflight");
  FirebaseAnalyticsManager::LogScreen("");
  const auto& sent = FirebaseAnalyticsManager::SentEvents();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].name, "won");
  EXPECT_EQ(sent[0].parameter, "mission_7");
  EXPECT_DOUBLE_EQ(std::get<double>(sent[0].value), 12.5);
  EXPECT_EQ(sent[1].name, "screen_view");
  EXPECT_EQ(std::get<std::string>(sent[1].value), "freeflight");
}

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
  ASSERT_EQ(ads->requests.size(), 2u);
  EXPECT_EQ(ads->requests[0].kind, "interstitial");
  EXPECT_EQ(ads->requests[0].action, "load");
  EXPECT_TRUE(ads->intWantedVisible[0]);
  EXPECT_EQ(ads->requests[1].kind, "reward");

  // Adverts off: interstitials and banners stop, the switch is saved at once.
  ads->SetAdsRemoved(true);
  ads->ShowInterstitialAd(true, 0);
  ads->ShowBannerAd(0, false);
  EXPECT_EQ(ads->requests.size(), 2u);
  EXPECT_EQ(ke::Prefs::GetInt(AdMob_Manager::PREF_ADS_REMOVED), 1);
}

TEST_F(PublisherServicesTest, RewardHandlerDetachingItselfRunsOnce) {
  int paid = 0;
  int token = 0;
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
  EXPECT_EQ(ke::Prefs::GetInt(AdMob_Manager::PREF_TEST_MODE), 1);
  ASSERT_EQ(kv::VornikCore::Toasts().size(), 1u);
  EXPECT_EQ(kv::VornikCore::Toasts()[0].message, "Restart the app to get test ads and use the ad inspector!");
  EXPECT_TRUE(ads->requests.empty());
  ads->OpenAdInspector();
  ASSERT_EQ(ads->requests.size(), 1u);
  EXPECT_EQ(ads->requests[0].kind, "inspector");
}

TEST_F(PublisherServicesTest, ConsentFlowCompletesOnTheMainThreadAndResetClearsTheFlag) {
  auto* ads = MakeAds();
  auto* consent = Make("Consent")->AddComponent<kv::PersonalisationManager>();
  bool done = false;
  consent->DoAuthFlow([&] { done = true; }, false, "LOADING");
  EXPECT_FALSE(done);
  EXPECT_EQ(consent->clickLockText, "LOADING");
  Step(1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(consent->clickLockText.empty());
  EXPECT_TRUE(ads->IsPersonalisationGranted());
  consent->ResetConsent();
  EXPECT_EQ(ke::Prefs::GetInt("personalisation_granted", -1), 0);
}

TEST_F(PublisherServicesTest, RatePromptWaitsForTheReviewRequestAndIsSaved) {
  auto* rating = Make("Rating")->AddComponent<kv::RatingPopupManager>();
  rating->reviewRequestDone = false;
  rating->ShowRatePrompt();
  Step(2);
  EXPECT_EQ(rating->reviewLaunches, 0);
  rating->reviewRequestDone = true;
  Step(1);
  EXPECT_EQ(rating->reviewLaunches, 1);
  EXPECT_TRUE(rating->hasSeenRatePrompt);
  EXPECT_EQ(ke::Prefs::GetInt("rate_prompted"), 1);
}

TEST_F(PublisherServicesTest, NotificationsAreRecordedWithTheirDueTimeAndCancelled) {
  kv::VornikCore::SendNotification(1, "timed_vehicle_unlocks", "New", "Body", 3600, "s", "l", true);
  kv::VornikCore::SendNotification(2, "timed_vehicle_unlocks", "New", "Body", 60, "s", "l", true);
  kv::VornikCore::CancelNotification(1);
  ASSERT_EQ(kv::VornikCore::PendingNotifications().size(), 1u);
  EXPECT_EQ(kv::VornikCore::PendingNotifications()[0].notificationId, 2);
  kv::VornikCore::pluginAvailable = false;
  kv::VornikCore::SendNotification(3, "c", "t", "b", 1, "", "", true);
  EXPECT_EQ(kv::VornikCore::PendingNotifications().size(), 1u);
}

}  // namespace
