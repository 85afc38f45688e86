#pragma once
// LensFlare: a flare drawn where its object is seen; recorded state.
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace ke {

class LensFlare : public Component {
 public:
  float brightness = 1.0f;
  Color color = Color::white();
  float fadeSpeed = 3.0f;
  std::string flare;  // flare asset name

  static void Reflect();
};

}  // namespace ke
