#pragma once
// The result panel of a lost mission, a lost police call or a crash in free
// roam (ManageDialog::myLostGui). The rank penalty is applied and saved when
// the panel opens (3 s after the loss, at once when Config::LostDirectShow
// is set); the reason and the penalty are revealed by delayed calls; the
// choices respawn, go to the next mission, retry, continue or leave, and
// closing runs the interstitial pacing.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ke {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace ke

namespace kv {

class MissionOne;
class OnePoliceMission;

class LostGui : public ke::Component {
 public:
  static void Reflect();

  static constexpr float kShowDelay = 3.0f;

  void showLost(bool yes, bool wasmission);
  void ShowLostDialog();
  void CurrentRank();
  void ExpWon();
  void ShowNewPalier();
  void ShowAllButtons();
  void OnClickRespawn();
  void OnClickNextMission();
  void OnClickRetryMission();
  void OnClickContinue();
  void OnClickMenu();
  void ShowInt();

  ke::Ref<MissionOne> CurrentMission;
  ke::Ref<OnePoliceMission> CurrentMissionPolice;
  int lostPoint = 0;
  int LastPalier = 0, NewPalier = 0;
  bool haveNewrank = false;
  ke::Ref<ke::GameObject> goWonRank, goRank;
  ke::Ref<ke::Text> expWonRank;
  ke::Ref<ke::Image> imgCurrentRank;
  ke::Ref<ke::Text> txtCurrentRank;
  ke::Ref<ke::AudioSource> audioLost, audioIncrement;
  ke::Ref<ke::Text> txtExplication;
  ke::Ref<ke::Button> BtNextMission, BtRetryMission, BtContinue;
  bool wasMission = false;

 private:
  void Close();
  void SetChoicesInteractable(bool on);
};

}  // namespace kv
