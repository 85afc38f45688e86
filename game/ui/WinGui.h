#pragma once
// The result panel of a won mission or police call (ManageDialog::myWinGui).
// The rewards are applied and saved in one save the moment the panel opens,
// then revealed by delayed calls; a reward advert pays the coins a second
// time; some continues first show the rating page. Leaving it runs the
// interstitial pacing (Pacing), shared with the lost screen and the briefing.
//
// Reward advert: at most one reward is pending on this screen. Its handler is
// attached once when the advert is asked for and detached when the reward is
// paid, when the advert closes without one, and when the screen is left or
// destroyed, so an advert pays exactly once and only on the screen that asked.
// WinGuiReveal.cpp holds the timed reveal.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/services/AdMob_Manager.h"

namespace ke {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace ke

namespace kv {

class MissionOne;
class OnePoliceMission;

class WinGui : public ke::Component {
 public:
  static void Reflect();

  void OnDisable() override;
  void OnDestroy() override;

  void showWin(bool yes);
  void ShowWinDialog();
  void CurrentRank();
  void ExpWon();
  void ShowNewPalier();
  void ShowNewPalierNew();
  void ShowNewHighRank();
  void ShowCoins();
  void ShowNextRank();
  void ShowAllButtons();
  void LaunchCoinAnim();
  void AddCoins();

  void OnClickContinue();
  void OnClickMenu();
  void OnClick_WatchVideo();
  void OnClickRateStars(int star);
  void OnClickRateNow();
  void OnClickRateLater();
  void CallbackRewardFinish(const AdMob_Manager::Reward& reward);
  void Rating();
  void Continue();
  void ShowInt();

  // The interstitial pacing of the result screens and the briefing; the lost
  // screen passes false (it does not test Config::NOADS).
  static void Pacing(bool respectNoAds);
  // A reward handler of this screen is attached.
  bool RewardPending() const { return m_rewardToken != 0; }

  int CurrentRate = 1;
  bool isRating = false;
  ke::Ref<MissionOne> CurrentMission;
  ke::Ref<OnePoliceMission> CurrentMissionPolice;
  int LastPalier = 0, NewPalier = 0, NextPalier = 0;
  bool haveNewrank = false, haveNewhighrank = false, haveFinishedRank = false;
  int lastrank = 0, newrank = 0;
  int goalCoins = 0;
  int rankPrice = 0, rankPriceStar = 0;
  int expNextRankLeft = 0;
  ke::Ref<ke::Image> imgCurrentRank, imgNextRank;
  ke::Ref<ke::Text> txtCurrentRank;
  ke::Ref<ke::Text> txtCoinsPrice;
  ke::Ref<ke::Text> expWonRank, expWonRankStar, expNextRank;
  ke::Ref<ke::GameObject> StarRankBonus;
  ke::Ref<ke::GameObject> goWonRank, goNextRank, goNextRankFinished, goNewPalier, goHighRank, goRank;
  ke::Ref<ke::Button> BtX2, BtContinue;
  ke::Ref<ke::AudioSource> audioWin, audioStar, audioCoins, audioIncrement;
  std::string goAddCoins;
  ke::Ref<ke::Text> txtStarsMenu, txtCashMenu;
  ke::Ref<ke::GameObject> DoubleRewardGO;
  ke::Ref<ke::GameObject> canvasScoreAndBT, canvasRate;
  ke::Ref<ke::GameObject> goRateNowBT, goRateLaterBT;
  std::string StarOn, StarOff, StarSelect;
  ke::Ref<ke::Image> RateStar1, RateStar2, RateStar3, RateStar4, RateStar5;
  int CurrentCashPrice = 0;

 private:
  void ApplyRewards();
  void StopCountUps();
  void CountUp(int start, int goal, ke::Text* text, const std::string& prefix, bool grouped, float speed, float delay);
  void DetachReward();
  ke::Image* Star(int i) const;
  std::vector<ke::CoroutineHandle> m_countUps;
  int m_rewardToken = 0;
  int m_closedToken = 0;
};

}  // namespace kv
