/*
 * Keeps the state of interstitial, reward and banner slots and turns calls on them into entries of
 * the requests list. Awake loads the saved choices, EnsureSlots sizes the flags, and
 * InitializeAdMob queues the step that marks the manager ready. After that a show call queues
 * either a show or a load, depending on the slot's ready flag. A slot number indexes the parallel
 * flag lists of its kind.
 */
#include "game/services/AdMob_Manager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/services/VornikCore.h"

namespace kv {

using ke::Prefs;

void AdMob_Manager::Awake() {
  // The first manager keeps the shared instance; a later one still loads its settings but does not
  // replace it.
  if (!instance) instance = this;
  // The saved test mode only switches these flags on. Without it, the values set in scene data
  // stand.
  if (Prefs::GetInt(PREF_TEST_MODE, 0) == 1) {
    debugLogging = true;
    enableTestMode = true;
  }
  isGrantedPersonalisation = Prefs::GetInt(PREF_PERSONALISATION, 0) == 1;
  m_adsRemoved = Prefs::GetInt(PREF_ADS_REMOVED, 0) == 1;
  isMatureUser = Prefs::GetInt(PREF_MATURE, 0) == 1;
}

void AdMob_Manager::Start() { EnsureSlots(); }

void AdMob_Manager::OnDestroy() {
  // Only the registered manager clears the instance, so destroying a duplicate leaves the real one
  // reachable.
  if (instance.get() == this) instance = nullptr;
}

// A negative total gives an empty list. Resizing keeps the flags of existing slots and adds new
// ones as false, so repeated calls do not lose state.
void AdMob_Manager::EnsureSlots() {
  auto size = [](std::vector<bool>& v, int n) { v.resize(size_t(n > 0 ? n : 0), false); };
  for (auto* v : {&intIsReady, &intIsLoading, &intIsVisible, &intWantedVisible}) size(*v, totalIntSlots);
  for (auto* v : {&rewardIsReady, &rewardIsLoading, &rewardIsVisible, &rewardWantedVisible}) size(*v, totalRewardSlots);
  for (auto* v : {&bannerIsReady, &bannerIsLoading, &bannerIsVisible, &bannerWantedVisible}) size(*v, totalBannerSlots);
}

void AdMob_Manager::DebugLog(const std::string& line) const {
  if (debugLogging) ke::Log::Info("AdMob Debug - " + line);
}

void AdMob_Manager::InitializeAdMob() {
  if (!enableAdMob) {
    ke::Log::Info("AdMob is not enabled, no adverts will be triggered!");
    return;
  }
  hasAdMobInitializeBeenCalled = true;
  // Repeated here because initialisation may be called before Start has sized the lists.
  EnsureSlots();
  ke::Ref<AdMob_Manager> self(this);
  // The service reports completion from its own thread; the rest runs on the main thread.
  ke::Engine::Get().Enqueue([self] {
    // The task runs later, so the manager is looked up again and its enable switch rechecked
    // before anything is touched.
    AdMob_Manager* m = self.get();
    if (!m || !m->enableAdMob) return;
    FirebaseAnalyticsManager::LogEvent("admob_ttl", "init_partial", ke::Time::realtimeSinceStartup);
    m->DebugLog("AdMob Initialization Complete!");
    // Set before OnAdMobReady is raised, so a handler can already show an ad from inside the
    // event.
    m->isAdMobInitialized = true;
    FirebaseAnalyticsManager::LogEvent("admob_ttl", "init_full", ke::Time::realtimeSinceStartup);
    OnAdMobReady.Raise();
    // Preloads: without a service behind the manager they stay loading.
    for (size_t i = 0; i < m->rewardIsLoading.size(); ++i) m->rewardIsLoading[i] = true;
    // Removing ads stops interstitials from preloading, while reward slots preload either way
    // because the player asks for those.
    if (!m->m_adsRemoved) {
      for (size_t i = 0; i < m->intIsLoading.size(); ++i) m->intIsLoading[i] = true;
    }
  });
}

void AdMob_Manager::ShowInterstitialAd(bool useWaitScreen, int interstitialRefId) {
  if (!enableAdMob || !isAdMobInitialized || m_adsRemoved) return;
  // Also rejects every slot while the lists are still empty, before EnsureSlots has run.
  if (interstitialRefId < 0 || size_t(interstitialRefId) >= intIsReady.size()) return;
  const size_t i = size_t(interstitialRefId);
  // The wish is recorded before the visible check, so a call during a showing ad still sets it but
  // queues nothing.
  intWantedVisible[i] = true;
  if (intIsVisible[i]) return;
  if (intIsReady[i]) {
    // The wait screen needs both the caller's request and the manager's own setting; either one
    // being false queues a plain show.
    const bool wait = useWaitScreen && useInterstitialWaitScreen;
    requests.push_back({"interstitial", wait ? "wait_screen" : "show", interstitialRefId});
    // Showing uses up the loaded ad, so the slot needs another load before it can show again.
    intIsReady[i] = false;
    intIsVisible[i] = true;
  } else {
    requests.push_back({"interstitial", "load", interstitialRefId});
    intIsLoading[i] = true;
  }
}

// Does not test m_adsRemoved, so reward ads still work for a player who has removed the others.
void AdMob_Manager::ShowRewardAd(int rewardRefId) {
  if (!enableAdMob || !isAdMobInitialized || rewardIsReady.empty()) return;
  if (rewardRefId < 0 || size_t(rewardRefId) >= rewardIsReady.size()) return;
  const size_t i = size_t(rewardRefId);
  rewardWantedVisible[i] = true;
  if (rewardIsVisible[i]) return;
  if (rewardIsReady[i]) {
    requests.push_back({"reward", "show", rewardRefId});
    rewardIsReady[i] = false;
    rewardIsVisible[i] = true;
  } else {
    requests.push_back({"reward", "load", rewardRefId});
    rewardIsLoading[i] = true;
  }
}

void AdMob_Manager::CloseRewardAd(int rewardRefId, bool rewarded) {
  // Only a visible ad can be closed, so a second close for the same showing raises no events and
  // pays no second reward.
  if (rewardRefId < 0 || size_t(rewardRefId) >= rewardIsVisible.size() || !rewardIsVisible[size_t(rewardRefId)]) return;
  const size_t i = size_t(rewardRefId);
  // The flags are cleared before the events, so a handler may request the same slot again at once.
  // The reward event comes before the closed event, and closing without a reward raises only the
  // latter.
  rewardIsVisible[i] = false;
  rewardWantedVisible[i] = false;
  requests.push_back({"reward", rewarded ? "rewarded" : "closed", rewardRefId});
  if (rewarded) OnRewardAdRewarded.Raise(Reward{"coins", 1.0});
  OnRewardAdClosed.Raise();
}

void AdMob_Manager::ShowBannerAd(int bannerRefId, bool /*forceShow*/) {
  if (!enableAdMob || m_adsRemoved) return;
  if (bannerRefId < 0 || size_t(bannerRefId) >= bannerIsReady.size()) return;
  const size_t i = size_t(bannerRefId);
  // Remembered even before initialisation, because HideBannerAd names this slot in its request.
  activeBannerRefId = bannerRefId;
  bannerWantedVisible[i] = true;
  if (!isAdMobInitialized) return;  // only the preload settings change before initialisation
  if (bannerIsReady[i]) {
    bannerIsVisible[i] = true;
    requests.push_back({"banner", "show", bannerRefId});
  } else {
    bannerIsLoading[i] = true;
    requests.push_back({"banner", "load", bannerRefId});
  }
}

// Clears every banner slot, not just the active one. A banner that is wanted but still loading
// counts as shown: with slot 0 only wanted, anyShown becomes true.
void AdMob_Manager::HideBannerAd(bool isOverlay) {
  bool anyShown = false;
  for (size_t i = 0; i < bannerIsVisible.size(); ++i) {
    if (bannerWantedVisible[i] || bannerIsVisible[i]) {
      anyShown = anyShown || bannerIsVisible[i] || bannerWantedVisible[i];
      bannerWantedVisible[i] = false;
      bannerIsVisible[i] = false;
    }
  }
  // Only an overlay's hide records the earlier state; a plain hide leaves the last recorded value
  // alone.
  if (isOverlay) bannerPrevState = anyShown;
  // Queued even when no banner was up.
  requests.push_back({"banner", "hide", activeBannerRefId});
}

// Takes two runs the first time: this call saves the test mode and asks for a restart, and the
// next run's Awake switches it on, after which the inspector request is queued.
void AdMob_Manager::OpenAdInspector() {
  if (!isAdMobInitialized) return;
  if (Prefs::GetInt(PREF_TEST_MODE, 0) != 0) {
    debugLogging = true;
    enableTestMode = true;
    requests.push_back({"inspector", "show", 0});
  } else {
    Prefs::SetInt(PREF_TEST_MODE, 1);
    Prefs::Save();
    VornikCore::DisplayToastMessage("Restart the app to get test ads and use the ad inspector!", 5);
  }
}

// Affects later calls only: a banner already visible stays until HideBannerAd. The choice is saved
// at once so that Awake finds it on the next run.
void AdMob_Manager::SetAdsRemoved(bool on) {
  m_adsRemoved = on;
  Prefs::SetInt(PREF_ADS_REMOVED, on ? 1 : 0);
  Prefs::Save();
}

void AdMob_Manager::SetPersonalisationGranted(bool isGranted) {
  isGrantedPersonalisation = isGranted;
  Prefs::SetInt(PREF_PERSONALISATION, isGranted ? 1 : 0);
  Prefs::Save();
}

void AdMob_Manager::SetMatureUser(bool isMature) {
  isMatureUser = isMature;
  Prefs::SetInt(PREF_MATURE, isMature ? 1 : 0);
  Prefs::Save();
}

void AdMob_Manager::Reflect() {
  ke::Registry::Class<AdMob_Manager, ke::Component>("AdMob_Manager")
      .Field("enableAdMob", &AdMob_Manager::enableAdMob)
      .Field("debugLogging", &AdMob_Manager::debugLogging)
      .Field("enableTestMode", &AdMob_Manager::enableTestMode)
      .Field("useInterstitialWaitScreen", &AdMob_Manager::useInterstitialWaitScreen)
      .Field("interstitialWaitTime", &AdMob_Manager::interstitialWaitTime)
      .Field("totalIntSlots", &AdMob_Manager::totalIntSlots)
      .Field("totalBannerSlots", &AdMob_Manager::totalBannerSlots)
      .Field("totalRewardSlots", &AdMob_Manager::totalRewardSlots)
      .Method("InitializeAdMob", &AdMob_Manager::InitializeAdMob)
      .Method("OpenAdInspector", &AdMob_Manager::OpenAdInspector);
}

}  // namespace kv
