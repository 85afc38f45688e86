#pragma once
// The helicopter's start-engine button (a CtrlButton on the same object). Its
// handler starts or stops the controlled helicopter; on the desktop a key
// presses the button as a tap would, while the button is on screen.
#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"

namespace kv {

class HeliEngine : public ke::Component {
 public:
  static void Reflect();

  void Update() override;
  void OnClickStartEngine(bool on);

  ke::KeyCode Key = ke::KeyCode::G;
};

}  // namespace kv
