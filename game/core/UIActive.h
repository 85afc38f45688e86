#pragma once
// Saves the distance and flight-time statistics and the last position of the
// camera's target whenever its object is shown (the play scene's HUD carries
// it), so progress survives the app being killed while playing.
#include "engine/scene/Component.h"

namespace kv {

class UIActive : public ke::Component {
 public:
  void OnEnable() override;
  // Nothing without a live game camera (the menu has none).
  void SavePref();

  static void Reflect();
};

}  // namespace kv
