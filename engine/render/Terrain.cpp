/*
 * Turns two pictures into ground that can be queried: heights as fractions of size.y and layer
 * weights per texel. Awake loads whichever of the two was not already supplied, then passes the
 * heights to a TerrainCollider on the same object. Queries subtract the terrain's position from a
 * world point, so rotation and scale play no part. Enabled terrains also sit in one shared list,
 * kept in the order they were enabled.
 */
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/image/AssetPath.h"
#include "engine/image/Png.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {
namespace {
std::vector<Terrain*>& Terrains() {
  // Never destroyed: components leaving at exit still remove themselves.
  static auto* list = new std::vector<Terrain*>();
  return *list;
}
// Does nothing for a terrain that is not listed. The destructor calls it as well as OnDisable,
// because Engine::Shutdown frees components without running hooks and would otherwise leave a
// dangling pointer here.
void Remove(Terrain* t) {
  auto& v = Terrains();
  v.erase(std::remove(v.begin(), v.end(), t), v.end());
}
bool ReadAsset(const std::string& assetPath, std::vector<uint8_t>& bytes, std::string& err) {
  std::string full;
  return ResolveAssetPath(assetPath, full, err) && Png::ReadFile(full, bytes, err);
}
}  // namespace

// The strict comparison gives ties to the lower index and never picks a zero weight: {0.2, 0.4,
// 0.4} gives 1, {0, 0} gives -1.
int SplatWeights::Dominant() const {
  int best = -1;
  float w = 0.0f;
  for (size_t i = 0; i < weights.size(); ++i)
    if (weights[i] > w) w = weights[i], best = int(i);
  return best;
}

Terrain::~Terrain() { Remove(this); }

bool Terrain::LoadHeightmap(const std::string& assetPath, const glm::vec3& size, HeightField& out) {
  std::vector<uint8_t> bytes;
  std::string err;
  // Decoding runs only if reading worked, so err holds the reason of the step that failed.
  if (!ReadAsset(assetPath, bytes, err) || !DecodeHeightmap(bytes.data(), bytes.size(), size, out, err)) {
    Log::Error("terrain height map load failed", assetPath + ": " + err);
    return false;
  }
  return true;
}

// Writes to out only after every check has passed, so a failed decode leaves the caller's field as
// it was.
bool Terrain::DecodeHeightmap(const uint8_t* data, size_t bytes, const glm::vec3& size, HeightField& out,
                              std::string& err) {
  std::vector<uint16_t> grey;
  int w = 0, h = 0;
  if (!Png::DecodeGray16(data, bytes, w, h, grey, err)) return false;
  if (w < 2 || h < 2) {
    err = "picture smaller than 2x2";
    return false;
  }
  out.width = w;
  out.depth = h;
  out.size = size;
  out.heights.resize(grey.size());
  // Maps 0..65535 to 0..1, so a change of size.y needs no rescaling of the stored samples.
  for (size_t i = 0; i < grey.size(); ++i) out.heights[i] = float(grey[i]) / 65535.0f;
  return true;
}

void Terrain::Awake() {
  // Heights given through SetHeightField before Awake take precedence over the picture.
  if (!heightmap.empty() && !m_heights.valid()) {
    if (!LoadHeightmap(heightmap, size, m_heights)) m_heights = HeightField{};
  }
  m_heights.size = size;
  if (!splatmap.empty() && m_splat.empty()) {
    std::vector<uint8_t> bytes, rgba;
    std::string err;
    int w = 0, h = 0;
    if (ReadAsset(splatmap, bytes, err) && Png::DecodeRGBA8(bytes.data(), bytes.size(), w, h, rgba, err))
      SetSplatMap(w, h, std::move(rgba));
    else
      Log::Error("terrain splat map load failed", splatmap + ": " + err);
  }
  ShareWithCollider();
}

// Reaches only a collider that is on the object at the time of the call.
void Terrain::ShareWithCollider() {
  if (!gameObject || !m_heights.valid()) return;
  if (auto* c = gameObject->GetComponent<TerrainCollider>()) c->SetHeightField(m_heights);
}

void Terrain::OnEnable() {
  // The search keeps a terrain from being listed twice.
  if (std::find(Terrains().begin(), Terrains().end(), this) == Terrains().end()) Terrains().push_back(this);
}
void Terrain::OnDisable() { Remove(this); }

Terrain* Terrain::activeTerrain() { return Terrains().empty() ? nullptr : Terrains().front(); }
const std::vector<Terrain*>& Terrain::activeTerrains() { return Terrains(); }

void Terrain::SetHeightField(HeightField field) {
  m_heights = std::move(field);
  // The size that came with the field is overwritten; the component's own size rules.
  m_heights.size = size;
  ShareWithCollider();
}

glm::vec3 Terrain::GetPosition() const { return transform ? transform->position() : glm::vec3(0.0f); }

float Terrain::SampleHeight(const glm::vec3& worldPos) const {
  const glm::vec3 o = GetPosition();
  HeightField const& hf = m_heights;
  if (!hf.valid()) return 0.0f;
  // Keep the field's size in step with `size` if game code changed it.
  if (hf.size != size) {
    // Works on a copy because this method is const and must leave m_heights unchanged.
    HeightField copy = hf;
    copy.size = size;
    return copy.SampleHeight(worldPos.x - o.x, worldPos.z - o.z);
  }
  return hf.SampleHeight(worldPos.x - o.x, worldPos.z - o.z);
}

void Terrain::SetSplatMap(int width, int height, std::vector<uint8_t> rgba) {
  // Widening to size_t before multiplying avoids int overflow. A 2x2 map needs exactly 16 bytes; a
  // rejected map leaves the previous one in place.
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    Log::Error("terrain splat map rejected", "size does not match its pixels");
    return;
  }
  m_splatWidth = width;
  m_splatHeight = height;
  m_splat = std::move(rgba);
}

SplatWeights Terrain::GetSplatWeights(const glm::vec3& worldPos) const {
  SplatWeights out;
  // One weight per named layer, up to the four channels: 2 names give 2 weights, 6 give 4, and no
  // names give 4 weights with an empty name list.
  const size_t layers = std::min<size_t>(4, terrainLayers.empty() ? 4 : terrainLayers.size());
  out.names.assign(terrainLayers.begin(), terrainLayers.begin() + std::min(layers, terrainLayers.size()));
  out.weights.assign(layers, 0.0f);
  if (m_splat.empty() || size.x <= 0.0f || size.z <= 0.0f) return out;
  const glm::vec3 o = GetPosition();
  const float u = (worldPos.x - o.x) / size.x, v = (worldPos.z - o.z) / size.z;
  if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) return out;
  // The first and last texels lie on the terrain's edges: with 5 columns, u = 0.6 gives 0.6 * 4 =
  // 2.4, so column 2.
  const int x = std::clamp(int(std::lround(u * float(m_splatWidth - 1))), 0, m_splatWidth - 1);
  const int z = std::clamp(int(std::lround(v * float(m_splatHeight - 1))), 0, m_splatHeight - 1);
  const uint8_t* p = &m_splat[(size_t(z) * size_t(m_splatWidth) + size_t(x)) * 4];
  float sum = 0.0f;
  // Only channels in use are summed, so the weights still add up to 1: bytes 100, 50, 50, 0 with
  // two layers give 100/150 and 50/150.
  for (size_t i = 0; i < layers; ++i) sum += p[i];
  if (sum <= 0.0f) return out;
  for (size_t i = 0; i < layers; ++i) out.weights[i] = float(p[i]) / sum;
  return out;
}

// The decoded heights and splat pixels are not registered, so an instantiated copy loads its own
// from the pictures in Awake.
void Terrain::Reflect() {
  Registry::Class<Terrain, Component>("Terrain")
      .Field("heightmap", &Terrain::heightmap)
      .Field("splatmap", &Terrain::splatmap)
      .Field("size", &Terrain::size)
      .Field("terrainLayers", &Terrain::terrainLayers)
      .Field("detailObjectDistance", &Terrain::detailObjectDistance)
      .Field("detailObjectDensity", &Terrain::detailObjectDensity)
      .Field("treeDistance", &Terrain::treeDistance)
      .Field("treeBillboardDistance", &Terrain::treeBillboardDistance)
      .Field("treeCrossFadeLength", &Terrain::treeCrossFadeLength)
      .Field("treeMaximumFullLODCount", &Terrain::treeMaximumFullLODCount)
      .Field("basemapDistance", &Terrain::basemapDistance)
      .Field("heightmapPixelError", &Terrain::heightmapPixelError)
      .Field("drawTreesAndFoliage", &Terrain::drawTreesAndFoliage)
      .Field("drawHeightmap", &Terrain::drawHeightmap)
      .Field("treeInstanceCount", &Terrain::treeInstanceCount);
}

}  // namespace ke
