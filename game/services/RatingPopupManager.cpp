/*
 * Asks the player for a rating at once when the review request is done; otherwise it leaves a flag
 * that Update polls until it is. Both ways end in LaunchReview, which stores the seen mark in the
 * preferences so that Awake finds it on the next run. The store link is independent of that flow
 * and leaves the seen mark alone.
 */
#include "game/services/RatingPopupManager.h"

#include "engine/reflect/Registry.h"
#include "engine/storage/Prefs.h"
#include "game/services/VornikCore.h"

namespace kv {

void RatingPopupManager::Awake() {
  if (!instance) instance = this;
  hasSeenRatePrompt = ke::Prefs::GetInt("rate_prompted", 0) != 0;
}

void RatingPopupManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void RatingPopupManager::Update() {
  if (launchWhenReady && reviewRequestDone) LaunchReview();
}

void RatingPopupManager::ShowRatePrompt() {
  if (reviewRequestDone) {
    LaunchReview();
  } else {
    // Asking again while waiting still gives one launch, since LaunchReview clears the flag.
    launchWhenReady = true;
  }
}

void RatingPopupManager::LaunchReview() {
  launchWhenReady = false;
  ++reviewLaunches;
  hasSeenRatePrompt = true;
  ke::Prefs::SetInt("rate_prompted", 1);
  ke::Prefs::Save();
}

void RatingPopupManager::OpenRateLinkURL() {
  if (rateLinkURL.empty()) {
    VornikCore::DisplayToastMessage("Search for the game in your app store to rate it!", 3);
    return;
  }
  openedURLs.push_back(rateLinkURL);
}

void RatingPopupManager::Reflect() {
  ke::Registry::Class<RatingPopupManager, ke::Component>("RatingPopupManager")
      .Field("rateLinkURL", &RatingPopupManager::rateLinkURL)
      .Method("ShowRatePrompt", &RatingPopupManager::ShowRatePrompt)
      .Method("OpenRateLinkURL", &RatingPopupManager::OpenRateLinkURL);
}

}  // namespace kv
