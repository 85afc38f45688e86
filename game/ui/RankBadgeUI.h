#pragma once
// The heads-up rank badge (ManageDialog::RankBadge): the current level's
// badge and title, and the hint banner it types when the rank or the coins
// changed since it last looked (each hint shown only on a few occasions,
// counted in saved keys).
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ke {
class AudioSource;
class Image;
class Text;
}  // namespace ke

namespace kv {

class RankBadgeUI : public ke::Component {
 public:
  static void Reflect();

  static constexpr float kLetterTime = 0.04f;
  static constexpr int kUnlockHintCoins = 20000;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Refresh();
  void ShowTutoRank();
  void ShowTutoNext();
  void ShowUnlock();
  void ShowFinishGame();
  // The banner with any text: typed after `delay`, then kept `time` seconds
  // (0: until hidden).
  void SetInstruction(const std::string& msg, float time, float delay);
  ke::Coroutine ShowInstruction(std::string msg, float time, float delay);

  int LastRankView = 0;
  int LastCoin = 0;
  ke::Ref<ke::Image> imgCurrentRank;
  ke::Ref<ke::Text> txtCurrentRank;
  ke::Ref<ke::GameObject> CanvasInstruction;
  ke::Ref<ke::Text> InstructionText;
  ke::Ref<ke::AudioSource> audioType;

 private:
  void HintRules();
  void HideBanner();
};

}  // namespace kv
