/*
 * Sets the main camera's per-layer cull distances once at start, and does nothing when there is no
 * main camera.
 */
#include "game/core/CullingLayerTest.h"

#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"

namespace kv {

void CullingLayerTest::Reflect() { ke::Registry::Class<CullingLayerTest, ke::Component>("CullingLayerTest"); }

void CullingLayerTest::Start() {
  ke::Camera* cam = ke::Camera::main();
  if (!cam) return;
  // Clears distances set earlier, so that layer 9 alone keeps a limit.
  cam->layerCullDistances.fill(0.0f);
  cam->layerCullDistances[9] = 1000.0f;
  cam->layerCullSpherical = true;
}

}  // namespace kv
