#pragma once
// The play scene's low-frame-rate watchdog. Counts frames per second of game
// time; the 11th slow playing second since the scene started (not
// necessarily in a row) pauses the game and offers the low graphics level.
// Lives on an object named "Fps" (the back key closes its dialog by that name).
#include "engine/scene/Component.h"

namespace ke {
class Text;
}

namespace kv {

class Fps : public ke::Component {
 public:
  static void Reflect();

  // Slow seconds that open the dialog.
  static constexpr int kSlowSecondsToAsk = 11;

  void Start() override;
  void Update() override;

  void ShowCheckFpsDialog();
  void HideCheckFpsDialog();
  // The dialog's buttons: take the low level for this run, or keep the level.
  void onClick_FpsIncreasePerf();
  void onClick_FpsNo();

  // Shown only in the developer configuration.
  ke::Ref<ke::Text> txtFPS;
  float lastTime = 0.0f;
  int nbFPS = 0;
  int currentFPS = 0;
  int countLowFps = 0;
};

}  // namespace kv
