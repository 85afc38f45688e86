// Seconds are measured on game time, so a pause (time scale 0) never ends a
// second and an open dialog cannot count as slow play.
#include "game/core/Fps.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/reflect/Registry.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/ManageQuality.h"
#include "game/ui/ManageDialog.h"

namespace kv {

void Fps::Reflect() {
  ke::Registry::Class<Fps, ke::Component>("Fps")
      .Field("txtFPS", &Fps::txtFPS)
      .Method("ShowCheckFpsDialog", &Fps::ShowCheckFpsDialog)
      .Method("HideCheckFpsDialog", &Fps::HideCheckFpsDialog)
      .Method("onClick_FpsIncreasePerf", &Fps::onClick_FpsIncreasePerf)
      .Method("onClick_FpsNo", &Fps::onClick_FpsNo);
}

void Fps::Start() {
  countLowFps = 0;
  lastTime = ke::Time::time;
  nbFPS = 0;
  if (ke::Text* t = txtFPS.get()) t->gameObject->SetActive(Config::DEBUG);
}

// Counts frames until a full second of game time has passed; the frame that closes the second runs
// the test below and is not counted itself.
void Fps::Update() {
  const float now = ke::Time::time;
  if (now - lastTime < 1.0f) {
    ++currentFPS;
    return;
  }
  // Only seconds spent in step 1 count, and not at quality -1, where no lower level is left to
  // offer. A good second does not reset countLowFps, so slow seconds add up even when they are far
  // apart.
  if (Config::checkLowFps && currentFPS < Config::constLowFps && Config::Step == 1 && Config::Quality >= 0) {
    ++countLowFps;
    if (countLowFps >= kSlowSecondsToAsk) {
      // Cleared before the dialog opens, so the question is not raised again by later slow
      // seconds.
      Config::checkLowFps = false;
      ke::Prefs::SetInt("checklowfps", ke::Prefs::GetInt("checklowfps", 0) + 1);
      ke::Prefs::Save();
      ShowCheckFpsDialog();
    }
  }
  lastTime = now;
  nbFPS = currentFPS;
  currentFPS = 0;
  if (Config::DEBUG)
    if (ke::Text* t = txtFPS.get()) t->text = std::to_string(nbFPS);
}

void Fps::ShowCheckFpsDialog() {
  Config::Step = 33;
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->showPauseLowFps(true);
  ke::AudioListener::pause = true;
  ke::Time::timeScale = 0.0f;
}

// Undoes the freeze, but leaves step 5 and not step 1. Sound stays paused if the player has muted
// everything.
void Fps::HideCheckFpsDialog() {
  Config::Step = 5;
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->showPauseLowFps(false);
  if (!Config::muteAll) ke::AudioListener::pause = false;
  ke::Time::timeScale = 1.0f;
}

// Both answers must end in HideCheckFpsDialog(), or time would stay stopped.
void Fps::onClick_FpsIncreasePerf() {
  // For this run only: the stored level is left as it is.
  Config::Quality = -1;
  if (ManageQuality* q = Config::MyQuality.get()) q->SetQuality(0.0f);
  HideCheckFpsDialog();
}

void Fps::onClick_FpsNo() { HideCheckFpsDialog(); }

}  // namespace kv
