#pragma once
// Brings the process up. Placed first in every scene and registered to run
// before the rest of its scene, since other components read Config from
// their own creation on.
//  - Once per run (guarded by Config::isInitailzed): device settings, the
//    saved progress and settings into Config, the sine tables, and the two
//    run-long objects "ClicButton" and "ThirdParty".
//  - Every scene start: Config::SCENE and the low-frame-rate watchdog switch.
#include "engine/scene/Component.h"
#include "game/core/Config.h"

namespace kv {

class StartUp : public ke::Component {
 public:
  // Kind of the scene that holds this component (scene data).
  Config::SceneEnum Scene = Config::SceneEnum::Game;

  void Awake() override;

  // The saved keys with their defaults, into Config. A stored "quality"
  // outside -1..1 or "pad" outside 0..2 is read as the nearest valid value.
  static void LoadSavedProgress();

  static void Reflect();

 private:
  static void InitOncePerRun();
};

}  // namespace kv
