// Graphics level. Everything is applied from the triples of the current
// Config::Quality; the distances published in Config are what the parking
// spots and the distance culling switch on at their next refresh.
#include "game/core/ManageQuality.h"

#include <algorithm>
#include <array>

#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Utils.h"
#include "game/player/ControlManager.h"
#include "game/ui/CanvasManagerSize.h"

namespace kv {

void ManageQuality::Reflect() {
  ke::Registry::Class<ManageQuality, ke::Component>("ManageQuality")
      .Field("mainTerrain", &ManageQuality::mainTerrain)
      .Field("myWeather", &ManageQuality::myWeather)
      .Field("CameraDistance_C", &ManageQuality::CameraDistance_C)
      .Field("PixelError_C", &ManageQuality::PixelError_C)
      .Field("CameraCullingSmall_C", &ManageQuality::CameraCullingSmall_C)
      .Field("CameraCullingMedium_C", &ManageQuality::CameraCullingMedium_C)
      .Field("CameraCullingLarge_C", &ManageQuality::CameraCullingLarge_C)
      .Field("CameraCullingExtra_C", &ManageQuality::CameraCullingExtra_C)
      .Field("GrassDistance_C", &ManageQuality::GrassDistance_C)
      .Field("FTSnbCarCity_C", &ManageQuality::FTSnbCarCity_C)
      .Field("FTSdistImposter_C", &ManageQuality::FTSdistImposter_C)
      .Field("allCamera", &ManageQuality::allCamera)
      .Field("HideObjects", &ManageQuality::HideObjects)
      .Field("WeatherDome", &ManageQuality::WeatherDome)
      .Field("myFTS", &ManageQuality::myFTS)
      .Field("WaterHD", &ManageQuality::WaterHD)
      .Field("WaterSD", &ManageQuality::WaterSD)
      .Field("ObjectDistance_C", &ManageQuality::ObjectDistance_C)
      .Field("WeatherDome_C", &ManageQuality::WeatherDome_C)
      .Method("SetQuality", &ManageQuality::SetQuality)
      .Method("SetGrass", &ManageQuality::SetGrass)
      .Method("SetITS", &ManageQuality::SetITS)
      .Method("SetCameraCulling", &ManageQuality::SetCameraCulling)
      .Method("SetCameraCullingSmall", &ManageQuality::SetCameraCullingSmall)
      .Method("SetCameraCullingMedium", &ManageQuality::SetCameraCullingMedium)
      .Method("SetCameraCullingLarge", &ManageQuality::SetCameraCullingLarge)
      .Method("SetCameraCullingExtra", &ManageQuality::SetCameraCullingExtra)
      .Method("ChangeResolution", &ManageQuality::ChangeResolution);
}

// Runs the first-launch test before Start reads Config::Quality, so a weak device already gets the
// low level in its first scene. SetTriples overwrites whatever the scene loaded into the
// registered triple fields.
void ManageQuality::Awake() {
  Config::MyQuality = this;
  FirstLaunchTest();
  SetTriples();
  if (ke::Terrain* t = mainTerrain.get()) nbTrees = t->treeInstanceCount;
}

void ManageQuality::OnDestroy() {
  // Leaves the registration alone if another instance has taken it over.
  if (Config::MyQuality.get() == this) Config::MyQuality = nullptr;
}

void ManageQuality::FirstLaunchTest() {
  if (ke::Prefs::GetInt("FirstLaunchQuality", 0) != 0) return;
  // The marker is stored whatever the tier turns out to be, so later launches return early and a
  // level chosen afterwards is not overridden.
  ke::Prefs::SetInt("FirstLaunchQuality", 1);
  if (ke::SystemInfo::graphicsTier == ke::GraphicsTier::Tier1) {
    // Sets both the running value and the stored one, so this session and the next agree on the
    // low level.
    Config::Quality = -1;
    ke::Prefs::SetInt("quality", -1);
  }
  ke::Prefs::Save();
}

// Values are ordered low, medium, high. At medium, for example, small objects are culled at 100
// and grass reaches 80; at low, grass distance is 0, which SetGrass turns into no grass at all.
void ManageQuality::SetTriples() {
  CameraDistance_C = {4100, 4200, 5000};
  PixelError_C = {100, 50, 50};
  CameraCullingSmall_C = {85, 100, 160};
  CameraCullingMedium_C = {250, 400, 800};
  CameraCullingLarge_C = {1200, 1400, 2500};
  CameraCullingExtra_C = {2500, 2700, 4000};
  GrassDistance_C = {0, 80, 130};
  FTSnbCarCity_C = {8, 8, 8};
  FTSdistImposter_C = {20, 20, 30};
  ObjectDistance_C = {700, 800, 1100};
  WeatherDome_C = {0.47f, 0.54f, 0.54f};
}

void ManageQuality::Start() {
  ke::GameObject* traffic = ke::GameObject::Find("TrafficContainerCar");
  // The handle is kept so SetITS can switch the traffic back on after hiding it.
  TrafficCars = traffic;
  // Maps -1, 0 and other levels to 0, 0.5 and 1. SetQuality only tests for zero, so 0.5 and 1
  // select the same full variant; medium and high differ through the triples.
  if (Config::Quality == -1) {
    SetQuality(0.0f);
  } else if (Config::Quality == 0) {
    SetQuality(0.5f);
  } else {
    SetQuality(1.0f);
  }
}

// Applies the level in Config::Quality, so that must be set before the call. The argument only
// picks the rendering variant. The distances are worked out first because the terrain, grass and
// camera steps below read them.
void ManageQuality::SetQuality(float i) {
  CameraDistance = Utils::QualityToV3(CameraDistance_C);
  Config::LargeDistance = Utils::QualityToV3(CameraCullingLarge_C);
  Config::ExtraDistance = Utils::QualityToV3(CameraCullingExtra_C);
  Config::MediumDistance = Utils::QualityToV3(CameraCullingMedium_C);
  GrassDistance = Utils::QualityToV3(GrassDistance_C);
  if (ke::Transform* dome = WeatherDome.get()) dome->SetLocalScale(glm::vec3(Utils::QualityToV3(WeatherDome_C)));
  Config::ObjectDistance = Utils::QualityToV3(ObjectDistance_C);

  if (ke::Terrain* t = mainTerrain.get()) {
    t->heightmapPixelError = Utils::QualityToV3(PixelError_C);
    t->basemapDistance = 1000.0f;
    // Trees end where large objects do, which is 1400 at the medium level.
    t->treeDistance = Config::LargeDistance;
    t->treeBillboardDistance = 20.0f;
    t->treeCrossFadeLength = 15.0f;
  }
  SetGrass(false);
  for (auto& ref : allCamera)
    if (ke::Camera* cam = ref.get()) cam->farClipPlane = CameraDistance;
  ApplyRenderingVariant(i != 0.0f);

  // Restores the unscaled distances of the level, dropping any factor set earlier through the
  // SetCameraCulling setters, before they are pushed to the cameras.
  CameraCullingSmall = Utils::QualityToV3(CameraCullingSmall_C);
  CameraCullingMedium = Utils::QualityToV3(CameraCullingMedium_C);
  CameraCullingLarge = Utils::QualityToV3(CameraCullingLarge_C);
  CameraCullingExtra = Utils::QualityToV3(CameraCullingExtra_C);
  SetCameraCulling();
  // Only the low level is capped at 900 lines; medium and high share 1080.
  ChangeResolution(Config::Quality == -1 ? 900 : 1080);
}

// Switches what has just two looks: the cameras' rendering path, the decorative objects and the
// water material. Trees and flares are turned on in both variants.
void ManageQuality::ApplyRenderingVariant(bool full) {
  for (auto& ref : allCamera) {
    ke::Camera* cam = ref.get();
    if (!cam) continue;
    cam->renderingPath = full ? ke::RenderingPath::Forward : ke::RenderingPath::VertexLit;
    if (ke::FlareLayer* flares = cam->gameObject->GetComponent<ke::FlareLayer>()) flares->SetEnabled(true);
  }
  for (auto& ref : HideObjects)
    if (ke::GameObject* go = ref.get()) go->SetActive(full);
  if (ke::Terrain* t = mainTerrain.get()) t->drawTreesAndFoliage = true;

  // A scene without its own water looks keeps the materials it has.
  const ke::MaterialPtr& water = full ? WaterHD : WaterSD;
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  ke::GameObject* container = maps ? maps->WaterContainer.get() : nullptr;
  // Needs both a material for the chosen variant and the map's water container; otherwise the
  // water is left untouched.
  if (!water || !container) return;
  for (ke::MeshRenderer* r : container->GetComponentsInChildren<ke::MeshRenderer>(true)) r->SetSharedMaterial(water);
}

// Reads GrassDistance, so SetQuality fills that in first. Density is 0.5 only outside a mission
// and with a distance above 0; a mission sets the density to 0 but keeps the distance.
void ManageQuality::SetGrass(bool isMission) {
  ke::Terrain* t = mainTerrain.get();
  if (!t) return;
  t->detailObjectDensity = (GrassDistance > 0.0f && !isMission) ? 0.5f : 0.0f;
  t->detailObjectDistance = GrassDistance;
}

void ManageQuality::SetITS(bool yes) {
  if (ke::GameObject* traffic = TrafficCars.get()) traffic->SetActive(yes);
}

// Copies the four current distances to each live camera. It must be called after changing one of
// them, as the setters below do.
void ManageQuality::SetCameraCulling() {
  // Starts at zero, so layers outside the four groups keep a cull distance of 0.
  std::array<float, 32> distances{};
  distances[kLayerSmall] = CameraCullingSmall;
  distances[kLayerMedium] = CameraCullingMedium;
  distances[kLayerLarge] = CameraCullingLarge;
  distances[kLayerExtra] = CameraCullingExtra;
  for (auto& ref : allCamera) {
    ke::Camera* cam = ref.get();
    if (!cam) continue;
    cam->layerCullDistances = distances;
    cam->layerCullSpherical = true;
  }
}

// The factor applies to the level's own value, not the current one, so repeated calls do not add
// up: at medium, 0.5 gives 50 each time. The other three setters work the same way, and none of
// them changes the distances published in Config.
void ManageQuality::SetCameraCullingSmall(float v) {
  CameraCullingSmall = Utils::QualityToV3(CameraCullingSmall_C) * v;
  SetCameraCulling();
}

void ManageQuality::SetCameraCullingMedium(float v) {
  CameraCullingMedium = Utils::QualityToV3(CameraCullingMedium_C) * v;
  SetCameraCulling();
}

void ManageQuality::SetCameraCullingLarge(float v) {
  CameraCullingLarge = Utils::QualityToV3(CameraCullingLarge_C) * v;
  SetCameraCulling();
}

void ManageQuality::SetCameraCullingExtra(float v) {
  CameraCullingExtra = Utils::QualityToV3(CameraCullingExtra_C) * v;
  SetCameraCulling();
}

// With a native size of 2560 by 1280 and a target of 900, the height becomes 900 and the width 900
// * 2 = 1800. A 720-line screen stays at 720, since the smaller height wins. Working from the
// recorded native size lets a later call raise the resolution again.
void ManageQuality::ChangeResolution(int TargetRes) {
  // The native size is recorded at start-up; a scene started without it
  // (tests, the developer scenes) uses the screen's current size.
  const int nativeW = Config::ScreenWidth > 0 ? Config::ScreenWidth : ke::Screen::width();
  const int nativeH = Config::ScreenHeight > 0 ? Config::ScreenHeight : ke::Screen::height();
  // Also protects the division by the native height below.
  if (nativeW <= 0 || nativeH <= 0 || TargetRes <= 0) return;
  const float h = float(std::min(TargetRes, nativeH));
  const float w = h * (float(nativeW) / float(nativeH));
  ke::Screen::SetResolution(int(w), int(h), true);
  // The canvas is refreshed after the change because its layout depends on the screen size.
  if (CanvasManagerSize* canvas = ke::FindObjectOfType<CanvasManagerSize>()) canvas->StartCoroutine(canvas->Refresh());
}

// Aircraft get more cars, spread farther and wider, than the other control kinds.
ManageQuality::Traffic ManageQuality::TrafficFor(Config::PlayerControlEnum kind) {
  using PC = Config::PlayerControlEnum;
  if (kind == PC::Airplane || kind == PC::Helicopter) return {16, 350.0f, 40.0f};
  return {10, 170.0f, 20.0f};
}

// Stores the settings in the fields without applying them to any object. The imposter distance
// follows the quality level, so it is updated even for None.
void ManageQuality::SetFTSParameters(Config::PlayerControlEnum control) {
  if (control != Config::PlayerControlEnum::None) {
    const Traffic t = TrafficFor(control);
    FTSnbCar = t.cars;
    FTSmaxDistance = t.maxDistance;
    FTSoffset = t.offset;
  }
  FTSdistImposter = Utils::QualityToV3(FTSdistImposter_C);
}

}  // namespace kv
