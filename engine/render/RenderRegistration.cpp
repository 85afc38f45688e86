#include "engine/render/RenderRegistration.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace ke {

void RegisterRenderComponents() {
  // Registration runs once per engine start: the scene-wide look starts fresh.
  RenderSettings::Reset();
  Camera::Reflect();
  Light::Reflect();
  Renderer::Reflect();
  MeshRenderer::Reflect();
  SkinnedMeshRenderer::Reflect();
  LineRenderer::Reflect();
  TrailRenderer::Reflect();
  LensFlare::Reflect();
  ParticleSystem::Reflect();
  Terrain::Reflect();
  TextMesh::Reflect();
  FlareLayer::Reflect();
  // A box collider added without a size takes its object's mesh box.
  BoxCollider::localBoundsSource = [](const GameObject* go, glm::vec3& center, glm::vec3& size) {
    const MeshRenderer* r = go ? go->GetComponent<MeshRenderer>() : nullptr;
    if (!r) return false;
    const Bounds b = r->localBounds();
    center = b.center;
    size = b.size;
    return true;
  };
}

}  // namespace ke
