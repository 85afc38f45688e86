#pragma once
// The mission briefing (ManageDialog::myLoadingGui). The mission flow opens
// it on a mission get-in; it appears 0.8 s later with the mission's number,
// text, reward and the player's rank, cycles a "LOADING" caption and shows
// the go button after 3.8 s (at once with adverts off). Go begins the
// mission and closes the briefing three frames later; abort (or the back
// key) sends the officer back to the mission's spot.
//
// Sits on an object that stays active (the hook to the mission flow is
// installed at creation); its per-frame step runs only while the briefing
// is shown and the go button not yet.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ke {
class AudioSource;
class Image;
class Text;
}  // namespace ke

namespace kv {

class LoadingMissionGui : public ke::Component {
 public:
  static void Reflect();

  static constexpr float kShowDelay = 0.8f;
  static constexpr float kGoDelay = 3.8f;
  static constexpr float kCaptionPeriod = 0.2f;

  void Awake() override;
  void Update() override;

  void showLoadingMission(bool yes);
  void ShowDialog();
  void onClickLaunchMission();
  void onClickAbort();
  ke::Coroutine HideLoading();
  void ShowInt();

  ke::Ref<ke::Text> txtMissionName;
  ke::Ref<ke::Text> txtMissionDesc;
  ke::Ref<ke::Text> textCoinsPrice;
  ke::Ref<ke::Text> Loading;
  ke::Ref<ke::GameObject> BtGo;
  ke::Ref<ke::Image> imgCurrentRank;
  ke::Ref<ke::Text> txtCurrentRank;
  ke::Ref<ke::AudioSource> audioLoading;
  float countLoading = 0.0f;
  float countLoading2 = 0.0f;
  int StepLoading = 0;

  // The caption of a phase 0..5: the dots grow and shrink.
  static const char* Caption(int phase);
};

}  // namespace kv
