/*
 * Manages a renderer's material slots and tests its visibility against the cameras. The shared
 * accessors hand out slot contents as they are, while material() and materials() first replace a
 * shared or empty slot with an instance owned by this renderer. Loading fills the same slots, and
 * OnAfterLoad() then settles which material slot 0 holds and separates copied instances.
 */
#include "engine/render/Renderer.h"

#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/EnumNames.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

bool FromJson(ShadowCastingMode& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  return EnumFromJson<ShadowCastingMode>(out, j,
                                         {{"Off", ShadowCastingMode::Off},
                                          {"On", ShadowCastingMode::On},
                                          {"TwoSided", ShadowCastingMode::TwoSided},
                                          {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}},
                                         err);
}

Material* Renderer::sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials[0].get(); }
MaterialPtr Renderer::sharedMaterialPtr() const { return m_materials.empty() ? nullptr : m_materials[0]; }

void Renderer::SetSharedMaterial(MaterialPtr m) {
  if (m_materials.empty())
    m_materials.push_back(std::move(m));
  else
    m_materials[0] = std::move(m);
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> list) { m_materials = std::move(list); }

// The instance is stored back in the slot, so later calls return the same object and earlier
// changes persist. The raw pointer does not own it: replacing the slot can leave the pointer
// dangling.
Material* Renderer::material() {
  if (m_materials.empty() || !m_materials[0]) {
    auto m = std::make_shared<Material>("Default-Material (Instance)");
    m->isInstance = true;
    SetSharedMaterial(m);
  } else if (!m_materials[0]->isInstance) {
    m_materials[0] = m_materials[0]->CloneInstance();
  }
  return m_materials[0].get();
}

void Renderer::SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (auto& m : m_materials) {
    if (!m) {
      m = std::make_shared<Material>("Default-Material (Instance)");
      m->isInstance = true;
    } else if (!m->isInstance) {
      m = m->CloneInstance();
    }
    out.push_back(m.get());
  }
  return out;
}

Bounds Renderer::bounds() const { return Bounds{transform ? transform->position() : glm::vec3(0.0f), glm::vec3(0.0f)}; }

bool Renderer::isVisible() const {
  if (!gameObject || !isActiveAndEnabled()) return false;
  // bounds() is virtual, so derived renderers are tested with their own box.
  const Bounds b = bounds();
  for (Camera* c : Camera::allCameras())
    if (c->isActiveAndEnabled() && c->CanSee(b, gameObject->layer)) return true;
  return false;
}

// The single data material goes into slot 0 before the copying loop, so it is copied too if it is
// an instance. Resetting it afterwards keeps a later call from overwriting slot 0 again.
void Renderer::OnAfterLoad() {
  if (m_dataMaterial) SetSharedMaterial(m_dataMaterial);
  m_dataMaterial.reset();
  for (auto& m : m_materials)
    if (m && m->isInstance) m = std::make_shared<Material>(*m);
}

void Renderer::Reflect() {
  Registry::Class<Renderer, Component>("Renderer")
      .Field("materials", &Renderer::m_materials)
      .Field("material", &Renderer::m_dataMaterial)
      .Field("shadowCastingMode", &Renderer::shadowCastingMode)
      .Field("receiveShadows", &Renderer::receiveShadows)
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Field("isPartOfStaticBatch", &Renderer::isPartOfStaticBatch);
}

}  // namespace ke
