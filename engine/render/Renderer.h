#pragma once
// Renderer: base of everything drawn in the world. Holds the material slots
// (shared until material()/materials() makes per-renderer instances), the
// world bounds and the visibility test against every enabled camera.
#include <memory>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace ke {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Component {
 public:
  Renderer() = default;

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  int sortingOrder = 0;
  // Set by StaticBatchingUtility::Combine; the viewer may merge such meshes.
  bool isPartOfStaticBatch = false;

  // Slot 0; nullptr when the renderer has no material.
  Material* sharedMaterial() const;
  MaterialPtr sharedMaterialPtr() const;
  // Replaces slot 0 (or adds it) with a shared material.
  void SetSharedMaterial(MaterialPtr m);
  const std::vector<MaterialPtr>& sharedMaterials() const { return m_materials; }
  void SetSharedMaterials(std::vector<MaterialPtr> list);

  // Slot 0 as this renderer's own instance, cloned from the shared one on
  // first access (an empty renderer gets a new white material).
  Material* material();
  // Puts `m` in slot 0; a later material() still clones it unless it is an instance.
  void SetMaterial(MaterialPtr m);
  // Every slot as an instance.
  std::vector<Material*> materials();
  int materialCount() const { return int(m_materials.size()); }

  // World-space box; the base class gives a point at the object's position.
  virtual Bounds bounds() const;
  // Drawn by some enabled camera this frame: object active, renderer
  // enabled, layer in the camera's mask, within its layer cull distance and
  // inside its frustum.
  bool isVisible() const;

  // Also after Instantiate copied the fields: instances are copied too, so a
  // clone never shares its original's instance.
  void OnAfterLoad() override;
  static void Reflect();

 protected:
  std::vector<MaterialPtr> m_materials;  // scene data "materials"
  MaterialPtr m_dataMaterial;            // scene data "material": slot 0
};

}  // namespace ke
