#pragma once
// The play scene's pause panel (ManageDialog::pauseMenu). askForPause
// toggles it: opening stops time and audio and keeps the game step in
// Config::LastStep; closing restores both. The panel offers resume, retry
// or respawn (by what runs), the way back to the menu, the steering input,
// the left-handed layout and the three graphics levels.
#include <string>

#include "engine/scene/Component.h"

namespace ke {
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace ke

namespace kv {

class PauseGui : public ke::Component {
 public:
  static void Reflect();

  void askForPause();
  void InitPauseDiag();
  void onClick_Resume();
  void onClick_Retry();
  void onClick_Garage();
  void onClick_Home();
  void onClick_ControlGyro(bool save);
  void onClick_ControlButton(bool save);
  void onClick_ControlWheel(bool save);
  void onClickOptionLefthand();
  void onClick_Quality();
  void OnClickQualityUp();

  // Slider value -> Config::Quality (-1, 0, 1); a third and two thirds
  // themselves count as medium.
  static int QualityFromSlider(float v);
  // Config::Quality -> the slider's resting value and its caption.
  static float SliderFromQuality(int quality);
  static const char* QualityCaption(int quality);
  // The retry button's caption for what runs now.
  static const char* RetryCaption();

  ke::Ref<ke::Text> textQuality;
  ke::Ref<ke::Text> textControl;
  ke::Ref<ke::Text> txtRetry;
  ke::Ref<ke::Image> imgCtrlButton, imgCtrlGyro, imgCtrlWheel;
  std::string ctrlButton1, ctrlButton2;
  std::string ctrlWheel1, ctrlWheel2;
  std::string ctrlGyro1, ctrlGyro2;
  ke::Ref<ke::Toggle> optLefthand;
  ke::Ref<ke::Slider> sliderQuality;

 private:
  // Marks choice 0 tilt, 1 buttons, 2 wheel; with `save` stores it as PadMode.
  void SelectControl(int mode, bool save);
  void ApplyQuality(bool snap);
  void LeaveToMenu();
};

}  // namespace kv
