#pragma once
// FlareLayer: on a camera, lets it draw lens flares while enabled.
#include "engine/scene/Component.h"

namespace ke {

class FlareLayer : public Component {
 public:
  static void Reflect();
};

}  // namespace ke
