// The win screen's timed reveal (delayed calls by name, game time) and the
// coin effect.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/core/Utils.h"
#include "game/missions/OnePoliceMission.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/RankManager.h"
#include "game/ui/WinGui.h"

namespace kv {

namespace {

void Show(const ke::Ref<ke::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

// Starts an animated number and keeps its handle so that StopCountUps can cancel it. A missing
// text is skipped without storing a handle.
void WinGui::CountUp(int start, int goal, ke::Text* text, const std::string& prefix, bool grouped, float speed,
                     float delay) {
  if (!text) return;
  m_countUps.push_back(StartCoroutine(Utils::TextFromTo(start, goal, text, prefix, grouped, speed, delay)));
}

// Called before the panel is left and before the doubled prize is counted. Handles of finished
// runs also stay in the list until it is cleared here.
void WinGui::StopCountUps() {
  for (auto& h : m_countUps) StopCoroutine(h);
  m_countUps.clear();
}

// Shows the badge that ApplyRewards has already filled with the tier held before the win.
void WinGui::CurrentRank() { Show(goRank, true); }

void WinGui::ExpWon() {
  Show(goWonRank, true);
  // Both numbers wait 0.5 s, and the sound below is delayed by the same amount so that it starts
  // with them.
  CountUp(0, rankPrice, expWonRank.get(), "+", false, 1.0f, 0.5f);
  CountUp(0, rankPriceStar, expWonRankStar.get(), "+", false, 1.0f, 0.5f);
  if (ke::AudioSource* a = audioIncrement.get()) a->PlayDelayed(0.5f);
}

// Scheduled only when the tier changed. The picture and name are replaced first, then the
// coroutine is started on goRank; the check keeps a missing object from being passed to it.
void WinGui::ShowNewPalier() {
  const RankItem& item = RankManager::Item(NewPalier);
  if (ke::Image* img = imgCurrentRank.get()) img->sprite = item.img;
  if (ke::Text* t = txtCurrentRank.get()) t->text = item.name;
  if (goRank) StartCoroutine(Utils::DesactiveThenActive(goRank.get()));
}

// Comes 0.4 s after ShowNewPalier, so the badge changes before the banner and its sound appear.
void WinGui::ShowNewPalierNew() {
  Show(goNewPalier, true);
  if (ke::AudioSource* a = audioStar.get()) a->Play();
}

// Scheduled only when the tier did not change; a win that brings both a new tier and a record
// shows just the tier banner.
void WinGui::ShowNewHighRank() {
  Show(goHighRank, true);
  if (ke::AudioSource* a = audioStar.get()) a->Play();
}

void WinGui::ShowCoins() {
  CountUp(0, goalCoins, txtCoinsPrice.get(), "x", false, 0.6f, 0.0f);
  // The prize is already in Config::COINS, so the start value takes it off again: a wallet of 1200
  // after a prize of 200 counts from 1000 to 1200.
  CountUp(Config::COINS - CurrentCashPrice, Config::COINS, txtCashMenu.get(), "", true, 0.6f, 0.0f);
  AddCoins();
}

// Shows one of two panels. At the top tier there is no distance to display; otherwise
// expNextRankLeft was set by ApplyRewards, along with the picture of the next tier.
void WinGui::ShowNextRank() {
  if (haveFinishedRank) {
    Show(goNextRankFinished, true);
    return;
  }
  if (ke::Text* t = expNextRank.get()) t->text = "+" + std::to_string(expNextRankLeft);
  Show(goNextRank, true);
}

// Last step of the reveal: lifts the lock ApplyRewards put on the buttons. By then the coin
// count-up has been started, so a continue or a paid advert can stop it through StopCountUps.
void WinGui::ShowAllButtons() {
  if (ke::Button* b = BtX2.get()) b->interactable = true;
  if (ke::Button* b = BtContinue.get()) b->interactable = true;
}

// One sound and two bursts 0.6 s apart. Shared by the normal reveal and the advert reward; it
// changes no balance, as the coins are paid before it runs.
void WinGui::AddCoins() {
  if (ke::AudioSource* a = audioCoins.get()) a->Play();
  Invoke("LaunchCoinAnim", 0.0f);
  Invoke("LaunchCoinAnim", 0.6f);
}

void WinGui::LaunchCoinAnim() {
  // An unset or unknown template just leaves out the effect.
  if (goAddCoins.empty() || !ke::SceneLoader::TemplateExists(goAddCoins)) return;
  ManageDialog* dialogs = Config::MyManageDialog.get();
  ke::GameObject* parent = dialogs ? dialogs->CanvasMenu.get() : nullptr;
  // Placed under the menu canvas if there is one, otherwise created without a parent.
  ke::Instantiate(goAddCoins, parent ? parent->transform : nullptr);
}

// The delayed calls name their targets as text, for example Invoke("ShowCoins", t). The compiler
// does not check those strings, so renaming a method means changing the Invoke call and the entry
// here together.
void WinGui::Reflect() {
  ke::Registry::Class<WinGui, ke::Component>("WinGui")
      .Field("CurrentRate", &WinGui::CurrentRate)
      .Field("isRating", &WinGui::isRating)
      .Field("imgCurrentRank", &WinGui::imgCurrentRank)
      .Field("imgNextRank", &WinGui::imgNextRank)
      .Field("txtCurrentRank", &WinGui::txtCurrentRank)
      .Field("txtCoinsPrice", &WinGui::txtCoinsPrice)
      .Field("expWonRank", &WinGui::expWonRank)
      .Field("expWonRankStar", &WinGui::expWonRankStar)
      .Field("expNextRank", &WinGui::expNextRank)
      .Field("StarRankBonus", &WinGui::StarRankBonus)
      .Field("goWonRank", &WinGui::goWonRank)
      .Field("goNextRank", &WinGui::goNextRank)
      .Field("goNextRankFinished", &WinGui::goNextRankFinished)
      .Field("goNewPalier", &WinGui::goNewPalier)
      .Field("goHighRank", &WinGui::goHighRank)
      .Field("goRank", &WinGui::goRank)
      .Field("BtX2", &WinGui::BtX2)
      .Field("BtContinue", &WinGui::BtContinue)
      .Field("audioWin", &WinGui::audioWin)
      .Field("audioStar", &WinGui::audioStar)
      .Field("audioCoins", &WinGui::audioCoins)
      .Field("audioIncrement", &WinGui::audioIncrement)
      .Field("goAddCoins", &WinGui::goAddCoins)
      .Field("txtStarsMenu", &WinGui::txtStarsMenu)
      .Field("txtCashMenu", &WinGui::txtCashMenu)
      .Field("DoubleRewardGO", &WinGui::DoubleRewardGO)
      .Field("canvasScoreAndBT", &WinGui::canvasScoreAndBT)
      .Field("canvasRate", &WinGui::canvasRate)
      .Field("goRateNowBT", &WinGui::goRateNowBT)
      .Field("goRateLaterBT", &WinGui::goRateLaterBT)
      .Field("StarOn", &WinGui::StarOn)
      .Field("StarOff", &WinGui::StarOff)
      .Field("StarSelect", &WinGui::StarSelect)
      .Field("RateStar1", &WinGui::RateStar1)
      .Field("RateStar2", &WinGui::RateStar2)
      .Field("RateStar3", &WinGui::RateStar3)
      .Field("RateStar4", &WinGui::RateStar4)
      .Field("RateStar5", &WinGui::RateStar5)
      .Method("showWin", &WinGui::showWin)
      .Method("ShowWinDialog", &WinGui::ShowWinDialog)
      .Method("CurrentRank", &WinGui::CurrentRank)
      .Method("ExpWon", &WinGui::ExpWon)
      .Method("ShowNewPalier", &WinGui::ShowNewPalier)
      .Method("ShowNewPalierNew", &WinGui::ShowNewPalierNew)
      .Method("ShowNewHighRank", &WinGui::ShowNewHighRank)
      .Method("ShowCoins", &WinGui::ShowCoins)
      .Method("ShowNextRank", &WinGui::ShowNextRank)
      .Method("ShowAllButtons", &WinGui::ShowAllButtons)
      .Method("LaunchCoinAnim", &WinGui::LaunchCoinAnim)
      .Method("AddCoins", &WinGui::AddCoins)
      .Method("OnClickContinue", &WinGui::OnClickContinue)
      .Method("OnClickMenu", &WinGui::OnClickMenu)
      .Method("OnClick_WatchVideo", &WinGui::OnClick_WatchVideo)
      .Method("OnClickRateStars", &WinGui::OnClickRateStars)
      .Method("OnClickRateNow", &WinGui::OnClickRateNow)
      .Method("OnClickRateLater", &WinGui::OnClickRateLater)
      .Method("Rating", &WinGui::Rating)
      .Method("Continue", &WinGui::Continue)
      .Method("ShowInt", &WinGui::ShowInt);
}

}  // namespace kv
