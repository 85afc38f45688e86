#pragma once
// The play scene's graphics level (Config::MyQuality). Turns Config::Quality
// (-1 low, 0 medium, 1 high) into camera, terrain, grass, water, culling and
// resolution settings and publishes the level's object distances in Config.
// Each *_C triple holds the values of the three levels (x low, y medium,
// z high); they are fixed at creation whatever the scene data says.
//
// Also tests the device once at the first launch (the lowest graphics tier
// starts at the low level), switches grass and road traffic for missions and
// keeps the road-traffic settings per control kind.
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "game/core/Config.h"

namespace ke {
class Camera;
class Terrain;
class Transform;
}  // namespace ke

namespace kv {

class ManageQuality : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // 0 selects the low rendering variant (vertex lit, decorations hidden,
  // plain water), any other value the full one. The level itself is
  // Config::Quality.
  void SetQuality(float i);
  void SetGrass(bool isMission);
  void SetITS(bool yes);
  void SetCameraCulling();
  void SetCameraCullingSmall(float v);
  void SetCameraCullingMedium(float v);
  void SetCameraCullingLarge(float v);
  void SetCameraCullingExtra(float v);
  // Caps the screen height at TargetRes, keeping the aspect ratio.
  void ChangeResolution(int TargetRes);
  // Road-traffic amount, reach and lateral offset for the controlled kind;
  // for None the three stay. The close range is the level's in every case.
  void SetFTSParameters(Config::PlayerControlEnum control);
  struct Traffic {
    int cars;
    float maxDistance;
    float offset;
  };
  static Traffic TrafficFor(Config::PlayerControlEnum kind);

  int nbTrees = 0;
  ke::Ref<ke::Terrain> mainTerrain;
  // The weather component's object (class "WeatherChange").
  ke::Ref<ke::GameObject> myWeather;
  glm::vec3 CameraDistance_C{0.0f};
  glm::vec3 PixelError_C{0.0f};
  glm::vec3 CameraCullingSmall_C{0.0f};
  glm::vec3 CameraCullingMedium_C{0.0f};
  glm::vec3 CameraCullingLarge_C{0.0f};
  glm::vec3 CameraCullingExtra_C{0.0f};
  glm::vec3 GrassDistance_C{0.0f};
  glm::vec3 FTSnbCarCity_C{0.0f};
  glm::vec3 FTSdistImposter_C{0.0f};
  std::vector<ke::Ref<ke::Camera>> allCamera;
  std::vector<ke::Ref<ke::GameObject>> HideObjects;
  ke::Ref<ke::Transform> WeatherDome;
  // The road-traffic spawner's object; the game has no road traffic yet, so
  // the settings below are only kept.
  ke::Ref<ke::GameObject> myFTS;
  ke::MaterialPtr WaterHD;
  ke::MaterialPtr WaterSD;
  ke::Ref<ke::GameObject> TrafficCars;
  glm::vec3 ObjectDistance_C{0.0f};
  glm::vec3 WeatherDome_C{0.0f};
  float CameraDistance = 0.0f;
  float CameraCullingSmall = 0.0f;
  float CameraCullingMedium = 0.0f;
  float CameraCullingLarge = 0.0f;
  float CameraCullingExtra = 0.0f;
  float GrassDistance = 0.0f;

  // The road-traffic settings last asked for.
  int FTSnbCar = 0;
  float FTSmaxDistance = 0.0f;
  float FTSoffset = 0.0f;
  float FTSdistImposter = 0.0f;

  // Cull-distance layers of the four groups.
  static constexpr int kLayerSmall = 13, kLayerMedium = 14, kLayerLarge = 15, kLayerExtra = 17;

 private:
  void FirstLaunchTest();
  void SetTriples();
  void ApplyRenderingVariant(bool full);
};

}  // namespace kv
