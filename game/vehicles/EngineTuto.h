#pragma once
// The HUD label under the engine start button: "Hold for N sec", counting the
// seconds down while the button is held, then "Engine ON".
#include <string>

#include "engine/scene/Component.h"

namespace ke {
class Text;
}

namespace kv {

class EngineTuto : public ke::Component {
 public:
  static void Reflect();

  void OnEnable() override;
  void Update() override;

  void Hold(bool on);

  ke::Ref<ke::Text> TutoHoldText;
  float TutoHoldSec = 0.0f;
  bool EngineOn = false;
  float timeToStart = 3.0f;

  static std::string HoldText(float seconds);
  static constexpr const char* kEngineOnText = "<color=lime>Engine ON</color>";

 private:
  void ShowDefault();
};

}  // namespace kv
