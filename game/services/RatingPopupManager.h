#pragma once
// Rating prompt and store links, reached through `instance`. The stand-in
// review request completes when `reviewRequestDone` is set; launches and
// opened links are counted for the viewer and tests.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace kv {

class RatingPopupManager : public ke::Component {
 public:
  static inline ke::Ref<RatingPopupManager> instance;

  bool hasSeenRatePrompt = false;
  // The active store's rating page; empty when the store has none.
  std::string rateLinkURL;

  // Run-time stand-in state.
  bool reviewRequestDone = true;
  bool launchWhenReady = false;
  int reviewLaunches = 0;
  std::vector<std::string> openedURLs;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void ShowRatePrompt();
  void OpenRateLinkURL();

  static void Reflect();

 private:
  void LaunchReview();
};

}  // namespace kv
