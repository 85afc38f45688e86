// Small render components with no behaviour of their own.
#include "engine/reflect/Registry.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StaticBatchingUtility.h"
#include "engine/scene/GameObject.h"

namespace ke {

void SkinnedMeshRenderer::Reflect() {
  Registry::Class<SkinnedMeshRenderer, MeshRenderer>("SkinnedMeshRenderer")
      .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}

void FlareLayer::Reflect() { Registry::Class<FlareLayer, Component>("FlareLayer"); }

// Marks the renderers found from root and returns how many there were; no geometry is merged here.
// Renderers already marked are counted again, and a null root gives 0.
int StaticBatchingUtility::Combine(GameObject* root) {
  if (!root) return 0;
  int n = 0;
  for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
    r->isPartOfStaticBatch = true;
    ++n;
  }
  return n;
}

}  // namespace ke
