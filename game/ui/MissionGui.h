#pragma once
// The mission panel of the heads-up display (ManageDialog::myMissionGui):
// a typed instruction banner, a checklist line with its tick, two score
// labels, an OK label with its icon and a gauge. Which parts show depends
// on the current mission's kind; the mission scripts write the texts and
// values, the panel only types the banner.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ke {
class Animator;
class AudioSource;
class Image;
class Text;
}  // namespace ke

namespace kv {

class MissionGui : public ke::Component {
 public:
  static void Reflect();

  // Seconds per typed letter.
  static constexpr float kLetterTime = 0.04f;
  // Given for a banner that stays.
  static constexpr float kForever = 99999.0f;

  void Update() override;

  void ActiveMission(bool yes);
  void SetInstruction(const std::string& msg, float time, float delay);
  void InstructionTypeWriter(float dt);
  void InstructionEnd();
  void SetScore(const std::string& msg);
  void SetScore2(const std::string& msg);
  void SetProgressBar(float v);
  void SetProgressBarLabel(const std::string& keyword);
  void SetLabel3(bool yes);
  void SetNewCheck(const std::string& text);
  void SetCheckOK();
  void SetCheckAllOK();

  // `msg` without the four colour tags the missions use.
  static std::string WithoutColours(const std::string& msg);

  std::string msgInstruction;
  std::string msgInstructionPur;
  bool isInstruction = false;
  float countTotalInstruction = 0.0f;
  float delayInstruction = 0.0f;
  ke::Ref<ke::Text> InstructionText;
  ke::Ref<ke::AudioSource> audioType;
  ke::Ref<ke::GameObject> CanvasInstruction;
  ke::Ref<ke::Animator> checkAnim;
  ke::Ref<ke::Text> checkListTexte;
  ke::Ref<ke::Text> scoreTexte;
  ke::Ref<ke::Text> scoreTexte2;
  ke::Ref<ke::GameObject> CanvasChecklist;
  ke::Ref<ke::GameObject> CanvasLabel;
  ke::Ref<ke::GameObject> CanvasLabel2;
  ke::Ref<ke::GameObject> CanvasProgress;
  ke::Ref<ke::GameObject> SeuilStarFollow;
  ke::Ref<ke::GameObject> SeuilStarSatisfied;
  ke::Ref<ke::GameObject> SeuilNearGround;
  ke::Ref<ke::Image> progressBar;
  ke::Ref<ke::Image> progressBarLabel;
  ke::Ref<ke::Image> progressBarJauge;
  std::string spriteContent, spritePasContent, spriteDistance, spritePasDistance, spriteNearGround,
      spritePasNearGround, spriteSpeed, spriteWater;
  std::string spriteJaugeRed, spriteJaugeBlue;
  ke::Ref<ke::Text> txtLabel3;
  ke::Ref<ke::GameObject> CanvasLabel3;
  ke::Ref<ke::Image> spriteLabel3;
  float countTimeInstruction = 0.0f;
  float countDelayInstruction = 0.0f;
  int countLettreInstruction = 0;
};

}  // namespace kv
