#include "engine/render/RenderRegistration.h"

#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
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
  LineRenderer::Reflect();
  TrailRenderer::Reflect();
  LensFlare::Reflect();
  ParticleSystem::Reflect();
  Terrain::Reflect();
  TextMesh::Reflect();
}

}  // namespace ke
