#pragma once
// The go-to-location police call's controller. Its route, HUD and arrival
// test come with the call itself; the manager starts and ends it here.
#include "engine/scene/Component.h"

namespace kv {

class OnePoliceMission;

class GoaMain : public ke::Component {
 public:
  ke::Ref<OnePoliceMission> currentMission;
  bool isRunning = false;

  void StartMission();
  void EndMission();

  static void Reflect();
};

}  // namespace kv
