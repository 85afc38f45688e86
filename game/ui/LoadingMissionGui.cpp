/*
 * Runs the briefing as a small timed sequence driven by whether this component is enabled.
 * showLoadingMission(true) clears the screen and queues ShowDialog, which opens the panel through
 * the manager, fills it, resets the timers and enables the component. Update then runs until the
 * go button is out and disables the component again. Both exits, go and abort, end in
 * showLoadingMission(false), which has the manager restore the in-game canvases.
 */
#include "game/ui/LoadingMissionGui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionLinks.h"
#include "game/core/MissionOne.h"
#include "game/crosspromo/IAS_Manager.h"
#include "game/player/ControlManager.h"
#include "game/services/AdMob_Manager.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/RankManager.h"
#include "game/ui/WinGui.h"

namespace kv {

namespace {

void HideBanner() {
  if (AdMob_Manager* ads = AdMob_Manager::instance.get()) ads->HideBannerAd(false);
}

}  // namespace

const char* LoadingMissionGui::Caption(int phase) {
  static const char* const kCaptions[6] = {"LOADING", "LOADING.", "LOADING..", "LOADING...", "LOADING..", "LOADING."};
  // Out-of-range phases take the nearest end instead of reading past the table: 9 gives
  // "LOADING.", -1 gives "LOADING".
  return kCaptions[std::clamp(phase, 0, 5)];
}

// Without this, Update would count from scene start and bring out the go button 3.8 s later with
// no briefing open. The delayed ShowDialog call therefore has to reach a disabled component.
void LoadingMissionGui::Awake() { SetEnabled(false); }

void LoadingMissionGui::showLoadingMission(bool yes) {
  ManageDialog* dialogs = Config::MyManageDialog.get();
  if (yes) {
    Invoke("ShowDialog", kShowDelay);
    // The heads-up display and touch controls go at once, not with the panel, so the player cannot
    // steer during the 0.8 s wait. The manager's showLoadingMission(false) turns both back on.
    if (dialogs && dialogs->CanvasIngame) dialogs->CanvasIngame->SetActive(false);
    if (ControlManager* c = Config::MyControl.get(); c && c->CanvasAllControl) c->CanvasAllControl->SetActive(false);
    return;
  }
  if (dialogs) dialogs->showLoadingMission(false);
  IAS_Manager::RefreshBanners(IASAdSize::Square, false);
  HideBanner();
}

void LoadingMissionGui::ShowDialog() {
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->showLoadingMission(true);
  if (ke::AudioSource* a = audioLoading.get()) a->Play();
  if (AdMob_Manager* ads = AdMob_Manager::instance.get()) ads->ShowBannerAd(0, false);

  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  // With no current mission the three texts keep what they last held; the rank below is filled in
  // either way.
  if (MissionOne* m = maps ? maps->CurrentMission.get() : nullptr) {
    if (ke::Text* t = txtMissionName.get()) t->text = "MISSION #" + std::to_string(m->Id);
    if (ke::Text* t = txtMissionDesc.get()) t->text = m->Desc;
    if (ke::Text* t = textCoinsPrice.get()) t->text = "x" + std::to_string(m->CashPrice);
  }
  const RankItem& rank = RankManager::Item(RankManager::GetPalierFromRank(Config::RANK));
  if (ke::Image* img = imgCurrentRank.get()) img->sprite = rank.img;
  if (ke::Text* t = txtCurrentRank.get()) t->text = rank.name;

  countLoading2 = 0.0f;
  StepLoading = 0;
  // In debug the timer starts far past kGoDelay, so the first Update already shows the go button.
  countLoading = Config::DEBUG ? 999.0f : 0.0f;
  if (BtGo) BtGo->SetActive(false);
  if (ke::Text* t = Loading.get()) t->gameObject->SetActive(true);
  // Enabled last, once the counters are zeroed and the go button is hidden, so Update starts from
  // a fresh state.
  SetEnabled(true);
}

void LoadingMissionGui::Update() {
  const float dt = ke::Time::deltaTime;
  countLoading += dt;
  countLoading2 += dt;
  if (countLoading2 > kCaptionPeriod) {
    // Reset to zero, not reduced by the period, so each step lasts a whole number of frames: with
    // frames of 0.03 s the caption changes every seventh frame, at 0.21 s.
    countLoading2 = 0.0f;
    if (ke::Text* t = Loading.get()) t->text = Caption(StepLoading);
    // Phases run 0 to 5 and wrap, so a full cycle takes six periods, about 1.2 s.
    StepLoading = StepLoading >= 5 ? 0 : StepLoading + 1;
  }
  if (countLoading >= kGoDelay || Config::NOADS) {
    // Disabling ends the per-frame step, so the button is switched on once and the caption stops
    // cycling.
    SetEnabled(false);
    if (BtGo) BtGo->SetActive(true);
    if (ke::Text* t = Loading.get()) t->gameObject->SetActive(false);
  }
}

void LoadingMissionGui::onClickLaunchMission() {
  // The button stays up three frames after go: a second tap must not begin
  // the mission again.
  if (Config::Step != 8) return;
  if (ManageMission* flow = Config::myMissionManager.get()) flow->BeginMission();
  StartCoroutine(HideLoading());
}

ke::Coroutine LoadingMissionGui::HideLoading() {
  // Counts frames, not seconds, so the wait does not depend on the frame rate or the time scale.
  for (int i = 0; i < 3; ++i) co_await ke::NextFrame();
  showLoadingMission(false);
}

void LoadingMissionGui::onClickAbort() {
  HideBanner();
  // An abort in the 0.8 s before the briefing shows must not let it open
  // afterwards over the officer on foot.
  CancelInvoke("ShowDialog");
  // Stops the timers, so an abort before 3.8 s cannot bring out the go button afterwards.
  SetEnabled(false);
  if (ManageMission* flow = Config::myMissionManager.get()) flow->Respawn(true, false, false);
  showLoadingMission(false);
}

void LoadingMissionGui::ShowInt() { WinGui::Pacing(true); }

void LoadingMissionGui::Reflect() {
  // ShowDialog is also named by string in Invoke and CancelInvoke; a rename has to change all of
  // these together.
  ke::Registry::Class<LoadingMissionGui, ke::Component>("LoadingMissionGui")
      .Field("txtMissionName", &LoadingMissionGui::txtMissionName)
      .Field("txtMissionDesc", &LoadingMissionGui::txtMissionDesc)
      .Field("textCoinsPrice", &LoadingMissionGui::textCoinsPrice)
      .Field("Loading", &LoadingMissionGui::Loading)
      .Field("BtGo", &LoadingMissionGui::BtGo)
      .Field("imgCurrentRank", &LoadingMissionGui::imgCurrentRank)
      .Field("txtCurrentRank", &LoadingMissionGui::txtCurrentRank)
      .Field("audioLoading", &LoadingMissionGui::audioLoading)
      .Method("showLoadingMission", &LoadingMissionGui::showLoadingMission)
      .Method("ShowDialog", &LoadingMissionGui::ShowDialog)
      .Method("onClickLaunchMission", &LoadingMissionGui::onClickLaunchMission)
      .Method("onClickAbort", &LoadingMissionGui::onClickAbort)
      .Method("HideLoading", &LoadingMissionGui::HideLoading)
      .Method("ShowInt", &LoadingMissionGui::ShowInt);
}

}  // namespace kv
