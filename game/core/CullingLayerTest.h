#pragma once
// Developer check of per-layer culling: gives the main camera a 1000 m cull
// distance on layer 9 alone (spherical). Not used by the play scene.
#include "engine/scene/Component.h"

namespace kv {

class CullingLayerTest : public ke::Component {
 public:
  static void Reflect();
  void Start() override;
};

}  // namespace kv
