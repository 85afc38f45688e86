#pragma once
// The run's advertising manager, reached through `instance`. The desktop
// build has no advertising service behind it: initialisation completes on the
// main thread, loads never complete, so every ready flag stays false. Each
// request the game makes is kept in `requests` so tests and the viewer can
// see what the game asked for.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/services/ServiceEvent.h"

namespace kv {

class AdMob_Manager : public ke::Component {
 public:
  // The advertising service's reward record; the game does not read it.
  struct Reward {
    std::string type;
    double amount = 0.0;
  };
  struct Request {
    std::string kind;  // "interstitial", "reward", "banner", "hide_banner"
    std::string action;  // "show", "load", "wait_screen", "hide"
    int refId = 0;
  };

  static inline ke::Ref<AdMob_Manager> instance;
  static inline ServiceEvent<const Reward&> OnRewardAdRewarded;
  static inline ServiceEvent<> OnAdMobReady;
  // A reward advert closed, after its reward if it granted one.
  static inline ServiceEvent<> OnRewardAdClosed;

  // Scene settings.
  bool enableAdMob = true;
  bool debugLogging = false;
  bool enableTestMode = false;
  bool useInterstitialWaitScreen = true;
  float interstitialWaitTime = 1.0f;
  int totalIntSlots = 1;
  int totalBannerSlots = 1;
  int totalRewardSlots = 1;

  // Run-time state, one entry per slot, made at start.
  std::vector<bool> intIsReady, intIsLoading, intIsVisible, intWantedVisible;
  std::vector<bool> rewardIsReady, rewardIsLoading, rewardIsVisible, rewardWantedVisible;
  std::vector<bool> bannerIsReady, bannerIsLoading, bannerIsVisible, bannerWantedVisible;
  int activeBannerRefId = 0;
  bool bannerPrevState = false;
  bool hasAdMobInitializeBeenCalled = false;
  bool isAdMobInitialized = false;
  bool isGrantedPersonalisation = false;
  bool isMatureUser = false;

  std::vector<Request> requests;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitializeAdMob();
  void ShowInterstitialAd(bool useWaitScreen, int interstitialRefId);
  void ShowRewardAd(int rewardRefId);
  // The shown reward advert of a slot closes: watched to the end (rewarded:
  // OnRewardAdRewarded is raised first) or closed early; then OnRewardAdClosed.
  // Nothing when that slot shows no advert.
  void CloseRewardAd(int rewardRefId, bool rewarded);
  void ShowBannerAd(int bannerRefId, bool forceShow);
  void HideBannerAd(bool isOverlay);
  void OpenAdInspector();
  // The adverts-off switch: kept in the preference store and saved at once.
  void SetAdsRemoved(bool on);
  bool AdsRemoved() const { return m_adsRemoved; }
  void SetPersonalisationGranted(bool isGranted);
  bool IsPersonalisationGranted() const { return isGrantedPersonalisation; }
  void SetMatureUser(bool isMature);
  bool IsMatureUser() const { return isMatureUser; }

  static constexpr const char* PREF_PERSONALISATION = "personalisation_granted";
  static constexpr const char* PREF_MATURE = "mature_user";
  static constexpr const char* PREF_TEST_MODE = "admob_test_mode";
  static constexpr const char* PREF_ADS_REMOVED = "admob_ads_removed";

  static void Reflect();

 private:
  void DebugLog(const std::string& line) const;
  void EnsureSlots();
  bool m_adsRemoved = false;
};

}  // namespace kv
