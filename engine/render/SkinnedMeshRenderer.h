#pragma once
// SkinnedMeshRenderer: a character or ragdoll mesh; drawn as its box by the
// headless model, with the skinning switches recorded.
#include "engine/render/MeshRenderer.h"

namespace ke {

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  bool updateWhenOffscreen = false;
  static void Reflect();
};

}  // namespace ke
