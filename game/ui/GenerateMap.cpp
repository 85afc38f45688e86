/*
 * Collects the missions under a root object, projects each one's x and z onto a square picture,
 * marks it with a cross and saves the result as a PNG. Init prepares the list, the scale and a
 * clear picture; it runs from Start, or from OnClickGenerate if there is no picture yet. Drawing
 * and projecting both depend on sizePNG, so it must not change between Init and the drawing.
 */
#include "game/ui/GenerateMap.h"

#include <cfenv>
#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/image/Texture2D.h"
#include "engine/reflect/Registry.h"
#include "engine/storage/DataPaths.h"
#include "game/core/MissionOne.h"

namespace kv {

namespace {
// A picture side far beyond any screen's map is a typo, not a wish.
constexpr int kMaxSize = 8192;
}  // namespace

void GenerateMap::Start() { Init(); }

// Replaces any list or ratio set in the scene, and clears the list first so a second run does not
// hold missions twice. Inactive missions are included.
void GenerateMap::Init() {
  allLevelPositions.clear();
  if (ke::GameObject* root = AllMissions.get())
    for (MissionOne* m : root->GetComponentsInChildren<MissionOne>(true)) allLevelPositions.push_back(m);
  if (sizePNG < 1 || sizePNG > kMaxSize) {
    ke::Log::Error("GenerateMap: picture side " + std::to_string(sizePNG) + " out of 1.." + std::to_string(kMaxSize) +
                   ", using 512");
    sizePNG = 512;
  }
  // Pixels per metre over the 6500 m side of the world square: 512 gives about 0.079.
  ratioMap2D3D = float(sizePNG) / 6500.0f;
  myMiniMap = std::make_shared<ke::Texture2D>(sizePNG, sizePNG);
  for (int y = 0; y < sizePNG; ++y)
    for (int x = 0; x < sizePNG; ++x) myMiniMap->SetPixel(x, y, ke::Color(0, 0, 0, 0));
}

// With a side of 512, -3250 gives 0, 0 gives 256 and 3250 gives 512, one past the last pixel. The
// caller's rounding mode is set aside and put back, because nearbyint obeys it.
int GenerateMap::Project(float v, float ratio, int size) {
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const int p = int(std::nearbyint(double(ratio) * double(v) + double(size) * 0.5));
  std::fesetround(saved);
  return p;
}

void GenerateMap::DrawCross(int x, int y) {
  if (!myMiniMap) return;
  const ke::Color red(1, 0, 0, 1);
  // Drops pixels outside the picture, so a mission beyond the map edge is harmless; a centre at
  // 512 still leaves its left arm at 511.
  auto put = [&](int px, int py) {
    if (px >= 0 && py >= 0 && px < sizePNG && py < sizePNG) myMiniMap->SetPixel(px, py, red);
  };
  put(x, y);
  if (x > 0) put(x - 1, y);
  if (x < sizePNG - 1) put(x + 1, y);
  if (y > 0) put(x, y - 1);
  if (y < sizePNG - 1) put(x, y + 1);
}

std::string GenerateMap::OutputPath() {
  const std::string data = ke::DataPaths::PersistentDataPath();
  // Empty when there is no data folder, which OnClickGenerate reports as a failure.
  return data.empty() ? std::string() : data + "/../Minimap.png";
}

bool GenerateMap::OnClickGenerate() {
  // A later press draws over the same picture, so crosses from earlier positions remain.
  if (!myMiniMap) Init();
  for (const auto& ref : allLevelPositions) {
    MissionOne* m = ref.get();
    // A mission destroyed since Init is skipped.
    if (!m) continue;
    const glm::vec3 p = m->transform->position();
    DrawCross(Project(p.x, ratioMap2D3D, sizePNG), Project(p.z, ratioMap2D3D, sizePNG));
  }
  myMiniMap->Apply();
  const std::string path = OutputPath();
  const std::vector<uint8_t> png = myMiniMap->EncodeToPNG();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (path.empty() || png.empty() || !out) {
    ke::Log::Error("GenerateMap: cannot write the map picture to \"" + path + "\"");
    return false;
  }
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  if (!out) {
    ke::Log::Error("GenerateMap: writing \"" + path + "\" failed");
    return false;
  }
  ke::Log::Info("GenerateMap: " + std::to_string(allLevelPositions.size()) + " missions drawn in " + path);
  return true;
}

void GenerateMap::Reflect() {
  ke::Registry::Class<GenerateMap, ke::Component>("GenerateMap")
      .Field("AllMissions", &GenerateMap::AllMissions)
      .Field("allLevelPositions", &GenerateMap::allLevelPositions)
      .Field("ratioMap2D3D", &GenerateMap::ratioMap2D3D)
      .Field("sizePNG", &GenerateMap::sizePNG);
}

}  // namespace kv
