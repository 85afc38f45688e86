#pragma once
// Terrain: a height field and a splat map over a rectangle starting at the
// object's position, `size.x` by `size.z` metres, heights 0..size.y above it.
// Scene data: "heightmap": "terrain/Foo_height.png" (16-bit greyscale, under
// assets/), "splatmap": "terrain/Foo_splat.png" (RGBA = weights of layers
// 0..3), "size": [x, y, z], "terrainLayers": ["grass", ...]. Picture row 0 is
// the terrain's z = 0 edge, column 0 its x = 0 edge. Both pictures load in
// Awake; a bad picture logs an error and leaves a flat terrain.
// The physics TerrainCollider reads heightField() so both see one ground.
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/HeightField.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/Component.h"

namespace ke {

struct SplatWeights {
  std::vector<float> weights;      // one per layer, summing to 1 (or all 0 off the map)
  std::vector<std::string> names;  // the terrain's layer names, same order
  // Index of the heaviest layer; -1 off the map.
  int Dominant() const;
};

class Terrain : public Component, public HeightFieldProvider {
 public:
  Terrain() = default;
  ~Terrain() override;

  std::string heightmap;
  std::string splatmap;
  glm::vec3 size{1000.0f, 600.0f, 1000.0f};
  std::vector<std::string> terrainLayers;

  // Detail, tree and level-of-detail settings, recorded for the viewer.
  float detailObjectDistance = 80.0f;
  float detailObjectDensity = 1.0f;
  float treeDistance = 5000.0f;
  float treeBillboardDistance = 50.0f;
  float treeCrossFadeLength = 5.0f;
  int treeMaximumFullLODCount = 50;
  float basemapDistance = 1000.0f;
  float heightmapPixelError = 5.0f;
  bool drawTreesAndFoliage = true;
  bool drawHeightmap = true;
  int treeInstanceCount = 0;

  const HeightField& heightField() const { return m_heights; }
  const HeightField* GetHeightField() const override { return &m_heights; }
  // Replaces the heights (tests, generated ground); size comes from `size`.
  // A TerrainCollider on the same object gets the new heights too.
  void SetHeightField(HeightField field);
  // Height in metres above the terrain's position at world (x, z), clamped
  // to the edges; the world height is this plus position().y.
  float SampleHeight(const glm::vec3& worldPos) const;
  glm::vec3 GetPosition() const;
  // Layer weights at world (x, z) from the splat map (nearest texel).
  SplatWeights GetSplatWeights(const glm::vec3& worldPos) const;
  int splatWidth() const { return m_splatWidth; }
  int splatHeight() const { return m_splatHeight; }
  // Replaces the splat map: RGBA8 rows, row 0 at z = 0.
  void SetSplatMap(int width, int height, std::vector<uint8_t> rgba);

  // The first enabled terrain on an active object.
  static Terrain* activeTerrain();
  static const std::vector<Terrain*>& activeTerrains();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect();

  // Loads a 16-bit greyscale PNG under assets/ into `out` (size from `size`).
  static bool LoadHeightmap(const std::string& assetPath, const glm::vec3& size, HeightField& out);
  // The same from PNG bytes (16-bit grey, or 8-bit widened); false with err.
  static bool DecodeHeightmap(const uint8_t* data, size_t bytes, const glm::vec3& size, HeightField& out,
                              std::string& err);

 private:
  void ShareWithCollider();
  HeightField m_heights;
  int m_splatWidth = 0, m_splatHeight = 0;
  std::vector<uint8_t> m_splat;
};

}  // namespace ke
