// Rewards, the reward advert, the continue path with its rating page, and the
// interstitial pacing of the win screen.
#include "game/ui/WinGui.h"

#include <algorithm>
#include <cmath>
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
#include "game/services/RatingPopupManager.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/RankManager.h"
#include "game/ui/ToastManager.h"

namespace kv {

using ke::Prefs;

namespace {

void Show(const ke::Ref<ke::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void Click() {
  if (ke::AudioSource* a = Config::MyAudioClic.get()) a->Play();
}

}  // namespace

// Opening is handed to a delayed call of ShowWinDialog. Closing drops the pending reward handlers,
// hides the panel and runs the interstitial pacing, unless isRating is still set, which is the
// case after a rating of 4 or 5 stars.
void WinGui::showWin(bool yes) {
  if (yes) {
    if (ke::AudioSource* a = audioWin.get()) a->Play();
    Invoke("ShowWinDialog", 0.0f);
    return;
  }
  DetachReward();
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->showWin(false);
  if (!isRating) ShowInt();
}

void WinGui::ShowWinDialog() {
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->showWin(true);
  // Must run before the delays are chosen, since it sets haveNewrank and haveNewhighrank.
  ApplyRewards();
  // The reveal, on game time.
  float t = 3.0f;
  Invoke("CurrentRank", 0.7f);
  Invoke("ExpWon", 1.3f);
  if (haveNewrank) {
    Invoke("ShowNewPalier", 3.0f);
    Invoke("ShowNewPalierNew", 3.4f);
    t = 4.7f;
  } else if (haveNewhighrank) {
    Invoke("ShowNewHighRank", 3.0f);
    t = 4.3f;
  }
  // Coins, next rank and buttons follow the last banner: at 4.7, 5.7 and 6.3 s with a new rank, at
  // 4.3, 5.3 and 5.9 s with only a new high rank, and at 3.0, 4.0 and 4.6 s with neither.
  Invoke("ShowCoins", t);
  Invoke("ShowNextRank", t + 1.0f);
  Invoke("ShowAllButtons", t + 1.6f);
}

// Every reward is applied and saved here, before any reveal, in one save.
void WinGui::ApplyRewards() {
  MissionOne* story = CurrentMission.get();
  OnePoliceMission* call = CurrentMissionPolice.get();
  if (story) {
    const std::string key = "mission_" + std::to_string(story->Id);
    const int s = Prefs::GetInt(key, 0);
    // Only the stars still lacking are added: a mission stored with 1 star adds 2, and one already
    // at 3 adds none when replayed.
    if (s <= 2) {
      Prefs::SetInt(key, 3);
      Config::STARS += 3 - s;
      Prefs::SetInt("stars", Config::STARS);
    }
  }

  Show(DoubleRewardGO, true);
  // Both buttons stay locked until ShowAllButtons ends the reveal.
  if (ke::Button* b = BtX2.get()) b->interactable = false;
  if (ke::Button* b = BtContinue.get()) b->interactable = false;
  for (auto* go : {&goWonRank, &goNextRank, &goNextRankFinished, &goNewPalier, &goHighRank, &goRank}) Show(*go, false);
  Show(canvasScoreAndBT, true);
  Show(canvasRate, false);
  CurrentRate = 1;
  isRating = false;
  if (ke::Text* t = txtCoinsPrice.get()) t->text = "x0";
  if (ke::Text* t = txtStarsMenu.get())
    t->text = std::to_string(Config::STARS) + " / " + std::to_string(Config::NbStars);
  if (ke::Text* t = txtCashMenu.get()) t->text = Utils::FormatSpaceNumber(int64_t(Config::COINS));
  if (ke::Text* t = expWonRank.get()) t->text = "+0";
  if (ke::Text* t = expWonRankStar.get()) t->text = "+0";
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  const int picked = maps ? maps->winGetStar : 0;
  Show(StarRankBonus, picked > 0);

  lastrank = Config::RANK;
  // A story mission takes precedence over a police call; with neither, the price is 0.
  rankPrice = story ? story->RankPrice : (call ? call->RankPrice : 0);
  rankPriceStar = picked * RankManager::STARMISSION_RANK;
  // The clamp keeps the stored rank within 0 and kTopRank even if the prices would carry it past
  // either end.
  newrank = std::clamp(Config::RANK + rankPrice + rankPriceStar, 0, RankManager::kTopRank);
  Config::RANK = newrank;
  Prefs::SetInt("rank", Config::RANK);

  LastPalier = RankManager::GetPalierFromRank(lastrank);
  NewPalier = RankManager::GetPalierFromRank(newrank);
  haveNewrank = LastPalier != NewPalier;
  // The last tier has nothing above it, so NextPalier repeats it and expNextRankLeft is left
  // alone; ShowNextRank does not read it in that case.
  if (NewPalier == RankManager::NB_RANK - 1) {
    NextPalier = NewPalier;
    haveFinishedRank = true;
  } else {
    NextPalier = NewPalier + 1;
    haveFinishedRank = false;
    // Distance to the lower edge of the next tier: with a PALIER_RANK of 100, tier 2 at rank 250
    // would leave 300 - 250 = 50.
    expNextRankLeft = (NewPalier + 1) * RankManager::PALIER_RANK - newrank;
  }
  haveNewhighrank = false;
  // Equalling the record also counts as a new high rank.
  if (newrank >= Config::HIGHESTRANK) {
    Config::HIGHESTRANK = newrank;
    Prefs::SetInt("highrank", Config::HIGHESTRANK);
    haveNewhighrank = true;
  }
  // The panel opens with the tier held before the win; ShowNewPalier swaps in the new one later.
  const RankItem& current = RankManager::Item(LastPalier);
  if (ke::Image* img = imgCurrentRank.get()) img->sprite = current.img;
  if (ke::Text* t = txtCurrentRank.get()) t->text = current.name;
  if (ke::Image* img = imgNextRank.get()) img->sprite = RankManager::Item(NextPalier).img;

  const std::string label =
      story ? "Mission " + std::to_string(story->Id) : "MissionPhone " + std::to_string(call ? call->Id : 0);
  FirebaseAnalyticsManager::LogEvent("Won", label, float(ke::Time::realtimeSinceStartup));

  const int cash = story ? story->CashPrice : (call ? call->CashPrice : 0);
  CurrentCashPrice = int(std::lround(double(float(cash))));
  // The wallet is paid in full here. CurrentCashPrice is kept because the count-ups subtract it
  // again for their start value and the reward advert pays it a second time.
  Config::COINS += CurrentCashPrice;
  goalCoins = CurrentCashPrice;
  Prefs::SetInt("coins", Config::COINS);
  Prefs::Save();
  // The picked star is used up, so the next win does not count it again.
  if (maps) maps->winGetStar = 0;
}

void WinGui::OnClick_WatchVideo() {
  AdMob_Manager* ads = AdMob_Manager::instance.get();
  if (!ads) return;
  // One pending reward per screen: a second tap asks for the advert again
  // without a second handler.
  if (!m_rewardToken) {
    // The handlers reach the screen through a Ref and do nothing once it yields null.
    ke::Ref<WinGui> self(this);
    m_rewardToken = AdMob_Manager::OnRewardAdRewarded.Add([self](const AdMob_Manager::Reward& r) {
      if (WinGui* w = self.get()) w->CallbackRewardFinish(r);
    });
    m_closedToken = AdMob_Manager::OnRewardAdClosed.Add([self] {
      if (WinGui* w = self.get()) w->DetachReward();
    });
  }
  ads->ShowRewardAd(0);
}

// A token of 0 means nothing is attached, so calling this repeatedly from the close, disable and
// destroy paths is harmless.
void WinGui::DetachReward() {
  if (m_rewardToken) AdMob_Manager::OnRewardAdRewarded.Remove(m_rewardToken);
  if (m_closedToken) AdMob_Manager::OnRewardAdClosed.Remove(m_closedToken);
  m_rewardToken = 0;
  m_closedToken = 0;
}

void WinGui::CallbackRewardFinish(const AdMob_Manager::Reward&) {
  // Only the reward this screen asked for pays, once.
  if (!m_rewardToken) return;
  // Detached before paying, so a repeated event finds no token and returns above.
  DetachReward();
  Show(DoubleRewardGO, false);
  Config::COINS += CurrentCashPrice;
  Prefs::SetInt("coins", Config::COINS);
  Prefs::Save();
  if (ToastManager* toast = Config::myToast.get())
    toast->showToast("You have got <color=orange>" + std::to_string(CurrentCashPrice) + " </color> Bonus Coins!");
  // Count-ups still running would keep writing to the same two texts.
  StopCountUps();
  // For a prize of 500 and a wallet now at 3000, the prize runs from x500 to x1000 and the wallet
  // from 2500 to 3000.
  CountUp(CurrentCashPrice, 2 * CurrentCashPrice, txtCoinsPrice.get(), "x", false, 0.6f, 0.0f);
  CountUp(Config::COINS - CurrentCashPrice, Config::COINS, txtCashMenu.get(), "", true, 0.6f, 0.0f);
  AddCoins();
}

void WinGui::OnClickContinue() {
  Click();
  const int c = Prefs::GetInt("RateMissionCompleted", 0);
  Prefs::SetInt("RateMissionCompleted", c + 1);
  Prefs::Save();
  RatingPopupManager* rating = RatingPopupManager::instance.get();
  const bool seen = rating && rating->hasSeenRatePrompt;
  // c is the count before this tap, so the page comes up on the second, fifth and ninth continue.
  // Without a rating manager the prompt counts as not seen.
  if (!seen && (c == 1 || c == 4 || c == 8)) isRating = true;
  if (isRating)
    Rating();
  else
    Continue();
}

void WinGui::Rating() {
  Show(canvasScoreAndBT, false);
  Show(canvasRate, true);
  // Only "later" is offered until a star is picked; OnClickRateStars then swaps the two buttons.
  Show(goRateNowBT, false);
  Show(goRateLaterBT, true);
  for (int i = 1; i <= 5; ++i)
    if (ke::Image* s = Star(i)) s->sprite = StarSelect;
}

ke::Image* WinGui::Star(int i) const {
  const ke::Ref<ke::Image>* stars[5] = {&RateStar1, &RateStar2, &RateStar3, &RateStar4, &RateStar5};
  return i >= 1 && i <= 5 ? stars[i - 1]->get() : nullptr;
}

void WinGui::OnClickRateStars(int star) {
  Click();
  star = std::clamp(star, 1, 5);
  for (int i = 1; i <= 5; ++i)
    if (ke::Image* s = Star(i)) s->sprite = i <= star ? StarOn : StarOff;
  CurrentRate = star;
  Show(goRateNowBT, true);
  Show(goRateLaterBT, false);
}

void WinGui::OnClickRateNow() {
  Click();
  // Above 3 stars isRating stays true, which makes showWin(false) skip the interstitial; a lower
  // rating clears it and the pacing runs.
  if (CurrentRate > 3) {
    if (RatingPopupManager* rating = RatingPopupManager::instance.get()) rating->ShowRatePrompt();
  } else {
    isRating = false;
  }
  Continue();
}

void WinGui::OnClickRateLater() {
  Click();
  isRating = false;
  Continue();
}

void WinGui::Continue() {
  StopCountUps();
  // The mission flow moves on before the panel closes and before any interstitial is asked for.
  if (ManageMission* flow = Config::myMissionManager.get()) flow->Continue();
  showWin(false);
}

// Going to the menu bypasses showWin(false), so the handlers are detached here and no pacing runs
// from this method.
void WinGui::OnClickMenu() {
  StopCountUps();
  DetachReward();
  ke::SceneManager::LoadScene("Menu");
}

void WinGui::ShowInt() { Pacing(true); }

void WinGui::Pacing(bool respectNoAds) {
  if (respectNoAds && Config::NOADS) return;
  AdMob_Manager* ads = AdMob_Manager::instance.get();
  if (!ads) return;
  const int n = Config::nbMissionJouer, p = Config::PubHz;
  // c is 0 when an advert is due. With p = 3 that is at n = 0, 3, 6; with p = -1 at every call;
  // with p = 0 only while n is 0, which also avoids a modulo by zero.
  const int c = p == 0 ? n : (p == -1 ? 0 : n % p);
  if (c != 0) {
    Config::nbMissionJouer = n + 1;
    return;
  }
  // If no interstitial is ready the count stays put, so the next call finds the advert still due
  // and tries again.
  if (!ads->intIsReady.empty() && ads->intIsReady[0]) {
    ads->ShowInterstitialAd(true, 0);
    Config::nbMissionJouer = n + 1;
  }
}

void WinGui::OnDisable() { DetachReward(); }
void WinGui::OnDestroy() { DetachReward(); }

}  // namespace kv
