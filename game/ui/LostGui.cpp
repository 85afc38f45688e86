/*
 * Plays out a loss as a chain of delayed calls. showLost picks the penalty and the button to
 * offer, then queues ShowLostDialog, which takes the penalty from the saved rank and queues the
 * steps that reveal it. lostPoint, LastPalier and NewPalier carry the values between steps, so
 * showLost has to run before ShowLostDialog. The respawn, next, retry and continue choices go
 * through Close, which drops whatever is still pending, before handing control to the mission
 * flow.
 */
#include "game/ui/LostGui.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionOne.h"
#include "game/core/Utils.h"
#include "game/missions/OnePoliceMission.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/RankManager.h"
#include "game/ui/WinGui.h"

namespace kv {

using ke::Prefs;

namespace {

void Show(const ke::Ref<ke::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void ShowButton(const ke::Ref<ke::Button>& b, bool on) {
  if (b) b->gameObject->SetActive(on);
}

void Click() {
  if (ke::AudioSource* a = Config::MyAudioClic.get()) a->Play();
}

}  // namespace

// Three losses are told apart: a mission with CurrentMission set offers retry, a mission without
// it counts as a police call and offers continue, and a free-roam crash offers continue with its
// own penalty. CurrentMission wins if both mission references are set, so whoever starts a police
// call must leave it empty.
void LostGui::showLost(bool yes, bool wasmission) {
  if (!yes) {
    Close();
    return;
  }
  wasMission = wasmission;
  // Both are hidden first, because each case below turns on just one and the other may still be
  // showing from an earlier loss.
  ShowButton(BtRetryMission, false);
  ShowButton(BtContinue, false);
  const float now = float(ke::Time::realtimeSinceStartup);
  if (wasmission && CurrentMission) {
    FirebaseAnalyticsManager::LogEvent("Failed", "Mission " + std::to_string(CurrentMission->Id), now);
    ShowButton(BtRetryMission, true);
    lostPoint = RankManager::LOSTMISSION_RANK;
  } else if (wasmission) {
    // The event is still logged when no police mission is set, with 0 as its id.
    const int id = CurrentMissionPolice ? CurrentMissionPolice->Id : 0;
    FirebaseAnalyticsManager::LogEvent("Failed", "MissionPhone " + std::to_string(id), now);
    ShowButton(BtContinue, true);
    lostPoint = RankManager::LOSTMISSION_RANK;
  } else {
    FirebaseAnalyticsManager::LogEvent("Failed", "Freeflight crash", now);
    ShowButton(BtContinue, true);
    lostPoint = RankManager::LOSTFREE_RANK;
  }
  if (ke::AudioSource* a = audioLost.get()) a->Play();
  float delay = kShowDelay;
  if (Config::LostDirectShow) {
    // The flag serves one loss only; the next one waits the full 3 s again unless it is set anew.
    Config::LostDirectShow = false;
    delay = 0.0f;
  }
  Invoke("ShowLostDialog", delay);
}

// The buttons stay visible but do not react until ShowAllButtons, so a choice cannot be tapped
// while the penalty is still being revealed.
void LostGui::SetChoicesInteractable(bool on) {
  for (auto* b : {&BtNextMission, &BtContinue, &BtRetryMission})
    if (*b) (*b)->interactable = on;
}

void LostGui::ShowLostDialog() {
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->showLost(true);
  SetChoicesInteractable(false);
  Show(goWonRank, false);
  Show(goRank, false);

  // The palier is read on both sides of the subtraction; comparing the two tells whether the loss
  // moved the player to another one.
  LastPalier = RankManager::GetPalierFromRank(Config::RANK);
  // The rank stops at zero: with 5 points and a penalty of 20 it becomes 0, not -15.
  Config::RANK = std::max(0, Config::RANK - lostPoint);
  NewPalier = RankManager::GetPalierFromRank(Config::RANK);
  haveNewrank = LastPalier != NewPalier;
  // Saved before anything is revealed, so leaving the game during the reveal does not undo the
  // penalty.
  Prefs::SetInt("rank", Config::RANK);
  Prefs::Save();

  // The panel opens on the palier held before the loss; ShowNewPalier swaps it later if it
  // changed.
  const RankItem& item = RankManager::Item(LastPalier);
  if (ke::Image* img = imgCurrentRank.get()) img->sprite = item.img;
  if (ke::Text* t = txtCurrentRank.get()) t->text = item.name;
  if (ke::Text* t = expWonRank.get()) t->text = "-0";

  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  std::string reason = maps ? maps->LostExplication : std::string();
  if (reason.empty()) {
    reason = "You have lost...";
    // The default text is stored back too, so the maps object and the panel hold the same reason.
    if (maps) maps->LostExplication = reason;
  }
  if (ke::Text* t = txtExplication.get()) t->text = reason;
  Prefs::Save();

  // Times count from the panel's opening: rank at once, penalty at 0.6 s, buttons at 1.6 s. When
  // the palier changes, the swap comes at 2.3 s and the buttons wait until 2.8 s so that it is
  // seen first.
  Invoke("CurrentRank", 0.0f);
  Invoke("ExpWon", 0.6f);
  if (haveNewrank) Invoke("ShowNewPalier", 2.3f);
  Invoke("ShowAllButtons", haveNewrank ? 2.8f : 1.6f);
}

void LostGui::CurrentRank() { Show(goRank, true); }

void LostGui::ExpWon() {
  Show(goWonRank, true);
  if (ke::Text* t = expWonRank.get()) StartCoroutine(Utils::TextFromTo(0, lostPoint, t, "-", false, 1.0f, 0.5f));
  // Sounds half a second into this step, about 1.1 s after the panel opened.
  if (ke::AudioSource* a = audioIncrement.get()) a->PlayDelayed(0.5f);
}

// Queued only when the palier changed. Replaces the picture and name that ShowLostDialog filled in
// from LastPalier.
void LostGui::ShowNewPalier() {
  const RankItem& item = RankManager::Item(NewPalier);
  if (ke::Image* img = imgCurrentRank.get()) img->sprite = item.img;
  if (ke::Text* t = txtCurrentRank.get()) t->text = item.name;
  if (goRank) StartCoroutine(Utils::DesactiveThenActive(goRank.get()));
}

void LostGui::ShowAllButtons() { SetChoicesInteractable(true); }

// The respawn, next and retry handlers differ only in the flags given to Respawn: none here, the
// third for the next mission, the first for a retry, as when a briefing is aborted.
void LostGui::OnClickRespawn() {
  Click();
  Close();
  if (ManageMission* flow = Config::myMissionManager.get()) flow->Respawn(false, false, false);
}

void LostGui::OnClickNextMission() {
  Click();
  Close();
  if (ManageMission* flow = Config::myMissionManager.get()) flow->Respawn(false, false, true);
}

void LostGui::OnClickRetryMission() {
  Click();
  Close();
  if (ManageMission* flow = Config::myMissionManager.get()) flow->Respawn(true, false, false);
}

void LostGui::OnClickContinue() {
  Click();
  Close();
  if (ManageMission* flow = Config::myMissionManager.get()) flow->Continue();
}

// Leaves without Close, so no interstitial pacing runs. The penalty is already saved by the time
// the panel can be seen.
void LostGui::OnClickMenu() { ke::SceneManager::LoadScene("Menu"); }

// Closed before the choice acts, so a respawn's control switch finds the
// heads-up display and touch controls already back.
void LostGui::Close() {
  // Delayed calls must go as well as coroutines. A ShowLostDialog still waiting out its 3 s would
  // otherwise take the penalty and reopen the panel after it was dismissed; closing in that time
  // means no rank is lost.
  StopAllCoroutines();
  CancelInvoke();
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->showLost(false);
  ShowInt();
}

void LostGui::ShowInt() { WinGui::Pacing(false); }

void LostGui::Reflect() {
  // The methods started with Invoke are registered under the same strings; rename them in both
  // places.
  ke::Registry::Class<LostGui, ke::Component>("LostGui")
      .Field("lostPoint", &LostGui::lostPoint)
      .Field("goWonRank", &LostGui::goWonRank)
      .Field("goRank", &LostGui::goRank)
      .Field("expWonRank", &LostGui::expWonRank)
      .Field("imgCurrentRank", &LostGui::imgCurrentRank)
      .Field("txtCurrentRank", &LostGui::txtCurrentRank)
      .Field("audioLost", &LostGui::audioLost)
      .Field("audioIncrement", &LostGui::audioIncrement)
      .Field("txtExplication", &LostGui::txtExplication)
      .Field("BtNextMission", &LostGui::BtNextMission)
      .Field("BtRetryMission", &LostGui::BtRetryMission)
      .Field("BtContinue", &LostGui::BtContinue)
      .Method("ShowLostDialog", &LostGui::ShowLostDialog)
      .Method("CurrentRank", &LostGui::CurrentRank)
      .Method("ExpWon", &LostGui::ExpWon)
      .Method("ShowNewPalier", &LostGui::ShowNewPalier)
      .Method("ShowAllButtons", &LostGui::ShowAllButtons)
      .Method("OnClickRespawn", &LostGui::OnClickRespawn)
      .Method("OnClickNextMission", &LostGui::OnClickNextMission)
      .Method("OnClickRetryMission", &LostGui::OnClickRetryMission)
      .Method("OnClickContinue", &LostGui::OnClickContinue)
      .Method("OnClickMenu", &LostGui::OnClickMenu)
      .Method("ShowInt", &LostGui::ShowInt);
}

}  // namespace kv
