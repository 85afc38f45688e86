#pragma once
// Stands in the menu and garage scenes until the main menu is built: the
// pause, win and lost screens send the player there, and an empty scene
// would leave him facing a blank screen with nothing to press. One button
// takes him back to play. Goes when the main menu lands.
#include <string>

#include "engine/scene/Component.h"

namespace kv {

class MenuPlaceholder : public ke::Component {
 public:
  static void Reflect();
  void OnClickPlay();
  std::string playScene = "FreeFlight";
};

}  // namespace kv
