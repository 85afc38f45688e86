/*
 * Switches the play scene between running and paused, and applies the settings offered meanwhile.
 * Config::Step holds 3 while the pause lasts and Config::LastStep the step to go back to, so
 * askForPause serves for both directions. On opening, InitPauseDiag fills the widgets from Config
 * without saving; the option handlers go the other way, writing the choice to Config and Prefs and
 * informing ControlManager or ManageQuality. Leaving for the menu skips the toggle and restores
 * the clock and the sound itself.
 */
#include "game/ui/PauseGui.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/ManageMission.h"
#include "game/core/ManageQuality.h"
#include "game/crosspromo/IAS_Manager.h"
#include "game/missions/OnePoliceMission.h"
#include "game/missions/PoliceMissionManager.h"
#include "game/player/ControlManager.h"
#include "game/ui/ManageDialog.h"

namespace kv {

using PC = Config::PlayerControlEnum;

namespace {

void Click() {
  if (ke::AudioSource* a = Config::MyAudioClic.get()) a->Play();
}

// The listener stays paused under muteAll, so ending a pause does not undo a mute.
void ResumeAudio() {
  if (!Config::muteAll) ke::AudioListener::pause = false;
}

void SetText(const ke::Ref<ke::Text>& t, const char* s) {
  if (t) t->text = s;
}

void ShowImage(const ke::Ref<ke::Image>& img, bool on) {
  if (img) img->gameObject->SetActive(on);
}

}  // namespace

// 0.2 gives -1, 0.6 gives 0 and 0.7 gives 1. The resting values 0, 0.5 and 1 from
// SliderFromQuality map back to the level they came from, so repeated conversion does not drift.
int PauseGui::QualityFromSlider(float v) {
  if (v < 1.0f / 3.0f) return -1;
  if (v <= 2.0f / 3.0f) return 0;
  return 1;
}

float PauseGui::SliderFromQuality(int quality) { return quality < 0 ? 0.0f : quality == 0 ? 0.5f : 1.0f; }

const char* PauseGui::QualityCaption(int quality) {
  return quality < 0 ? "Quality : Low" : quality == 0 ? "Quality : Normal" : "Quality : High";
}

// A running police mission is tested first, so it decides the caption even when MissionStep is 1.
const char* PauseGui::RetryCaption() {
  PoliceMissionManager* calls = Config::MyMissionPolice.get();
  if (calls && calls->CurrentMission) return "ABORT MISSION";
  if (Config::MissionStep == 1) return "RETRY MISSION";
  return "RESPAWN";
}

void PauseGui::askForPause() {
  const int step = Config::Step;
  // In these steps the call is ignored, with no click sound and no change of state.
  if (step == 4 || step == 8 || step == 9 || step == 12 || step == 44) return;
  // Step 6 silences the sound only: the step, the clock and the panel stay as they are.
  if (step == 6) {
    ke::AudioListener::pause = true;
    return;
  }
  Click();
  ManageDialog* dialogs = Config::MyManageDialog.get();
  if (step == 3) {
    ke::Time::timeScale = 1.0f;
    ResumeAudio();
    Config::Step = Config::LastStep;
    if (dialogs) dialogs->showPause(false);
    IAS_Manager::RefreshBanners(IASAdSize::Square, false);
    return;
  }
  // The current step must be kept before 3 overwrites it. From step 5, LastStep becomes 5 and Step
  // 3, and the next call puts 5 back.
  Config::LastStep = step;
  Config::Step = 3;
  ke::Time::timeScale = 0.0f;
  ke::AudioListener::pause = true;
  InitPauseDiag();
  if (dialogs) dialogs->showPause(true);
}

// Offers the inputs that suit what the player controls: buttons in every case, gyro for cars,
// boats and aircraft, the wheel for cars and boats. A stored mode that does not fit falls back to
// buttons without being overwritten: in a helicopter with PadMode 2, Buttons is marked and PadMode
// stays 2.
void PauseGui::InitPauseDiag() {
  const PC kind = Config::PlayerControl;
  const bool car = kind == PC::Car || kind == PC::Boat;
  const bool air = kind == PC::Airplane || kind == PC::Helicopter;
  ShowImage(imgCtrlButton, true);
  ShowImage(imgCtrlGyro, car || air);
  ShowImage(imgCtrlWheel, car);
  const int mode = Config::PadMode;
  if (car) {
    if (mode == 0) onClick_ControlGyro(false);
    else if (mode == 2) onClick_ControlWheel(false);
    else onClick_ControlButton(false);
  } else if (air && mode == 0) {
    onClick_ControlGyro(false);
  } else {
    onClick_ControlButton(false);
  }
  if (ke::Toggle* t = optLefthand.get()) {
    t->SetIsOnWithoutNotify(Config::leftHand);
    t->interactable = car;
  }
  if (ke::Slider* s = sliderQuality.get()) s->SetValueWithoutNotify(SliderFromQuality(Config::Quality));
  SetText(textQuality, QualityCaption(Config::Quality));
  SetText(txtRetry, RetryCaption());
}

void PauseGui::onClick_Resume() { askForPause(); }

// Expects the panel to be open: the toggle then closes it and restores the step and the clock
// before LostMission runs. LostDirectShow and the explanation are also set first, so they are in
// place for that call.
void PauseGui::onClick_Retry() {
  askForPause();
  Config::LostDirectShow = true;
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) maps->LostExplication = "Choose your next respawn location";
  if (ManageMission* flow = Config::myMissionManager.get()) flow->LostMission();
}

// The time scale and the listener's pause are global and would otherwise carry over into the menu
// scene.
void PauseGui::LeaveToMenu() {
  ResumeAudio();
  ke::Time::timeScale = 1.0f;
  ke::SceneManager::LoadScene("Menu");
}

void PauseGui::onClick_Garage() { LeaveToMenu(); }
void PauseGui::onClick_Home() { LeaveToMenu(); }

void PauseGui::SelectControl(int mode, bool save) {
  auto mark = [](const ke::Ref<ke::Image>& img, const std::string& sprite) {
    if (img) img->sprite = sprite;
  };
  mark(imgCtrlGyro, mode == 0 ? ctrlGyro1 : ctrlGyro2);
  mark(imgCtrlButton, mode == 1 ? ctrlButton1 : ctrlButton2);
  mark(imgCtrlWheel, mode == 2 ? ctrlWheel1 : ctrlWheel2);
  SetText(textControl, mode == 0 ? "Control : Gyro" : mode == 1 ? "Control : Buttons" : "Control : Wheel");
  if (save) {
    Config::PadMode = mode;
    ke::Prefs::SetInt("pad", mode);
    ke::Prefs::Save();
  }
  if (ControlManager* hub = Config::MyControl.get()) hub->SetPad();
}

void PauseGui::onClick_ControlGyro(bool save) { SelectControl(0, save); }
void PauseGui::onClick_ControlButton(bool save) { SelectControl(1, save); }
void PauseGui::onClick_ControlWheel(bool save) { SelectControl(2, save); }

void PauseGui::onClickOptionLefthand() {
  if (ke::Toggle* t = optLefthand.get()) Config::leftHand = t->isOn;
  ke::Prefs::SetInt("lefthand", Config::leftHand ? 1 : 0);
  if (ControlManager* hub = Config::MyControl.get()) hub->SetLeftMode();
}

// ManageQuality receives the resting value of the chosen level rather than the raw slider
// position. At 0.6 the level is 0 and 0.5 is passed on; with snap the handle moves to 0.5 too,
// otherwise it stays where it was left.
void PauseGui::ApplyQuality(bool snap) {
  ke::Slider* s = sliderQuality.get();
  if (!s) return;
  const int q = QualityFromSlider(s->value);
  Config::Quality = q;
  if (ManageQuality* mq = Config::MyQuality.get()) mq->SetQuality(SliderFromQuality(q));
  SetText(textQuality, QualityCaption(q));
  ke::Prefs::SetInt("quality", q);
  ke::Prefs::Save();
  if (snap) s->SetValueWithoutNotify(SliderFromQuality(q));
}

void PauseGui::onClick_Quality() { ApplyQuality(false); }
void PauseGui::OnClickQualityUp() { ApplyQuality(true); }

void PauseGui::Reflect() {
  ke::Registry::Class<PauseGui, ke::Component>("PauseGui")
      .Field("textQuality", &PauseGui::textQuality)
      .Field("textControl", &PauseGui::textControl)
      .Field("txtRetry", &PauseGui::txtRetry)
      .Field("imgCtrlButton", &PauseGui::imgCtrlButton)
      .Field("imgCtrlGyro", &PauseGui::imgCtrlGyro)
      .Field("imgCtrlWheel", &PauseGui::imgCtrlWheel)
      .Field("ctrlButton1", &PauseGui::ctrlButton1)
      .Field("ctrlButton2", &PauseGui::ctrlButton2)
      .Field("ctrlWheel1", &PauseGui::ctrlWheel1)
      .Field("ctrlWheel2", &PauseGui::ctrlWheel2)
      .Field("ctrlGyro1", &PauseGui::ctrlGyro1)
      .Field("ctrlGyro2", &PauseGui::ctrlGyro2)
      .Field("optLefthand", &PauseGui::optLefthand)
      .Field("sliderQuality", &PauseGui::sliderQuality)
      .Method("askForPause", &PauseGui::askForPause)
      .Method("InitPauseDiag", &PauseGui::InitPauseDiag)
      .Method("onClick_Resume", &PauseGui::onClick_Resume)
      .Method("onClick_Retry", &PauseGui::onClick_Retry)
      .Method("onClick_Garage", &PauseGui::onClick_Garage)
      .Method("onClick_Home", &PauseGui::onClick_Home)
      .Method("onClick_ControlGyro", &PauseGui::onClick_ControlGyro)
      .Method("onClick_ControlButton", &PauseGui::onClick_ControlButton)
      .Method("onClick_ControlWheel", &PauseGui::onClick_ControlWheel)
      .Method("onClickOptionLefthand", &PauseGui::onClickOptionLefthand)
      .Method("onClick_Quality", &PauseGui::onClick_Quality)
      .Method("OnClickQualityUp", &PauseGui::OnClickQualityUp);
}

}  // namespace kv
