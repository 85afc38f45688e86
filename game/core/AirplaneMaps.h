#pragma once
// The play scene's map controller (Config::MyAirplaneMaps). It collects the
// scene's mission records, parking spots and water volumes, builds the
// scene's first state, resets the map to free roam (which missions are
// offered, weather, grass, traffic), turns a get-in into free roam or a
// mission launch, and holds the values every mission and the result screens
// share.
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "game/core/Config.h"

namespace ke {
class AudioSource;
class BoxCollider;
class Transform;
}  // namespace ke

namespace kv {

class MissionOne;
class SpawnOne;
class StarsMain;
class VehiclePhysics;

class AirplaneMaps : public ke::Component {
 public:
  static constexpr float kLoadMissionDelay = 0.8f;

  // Result values written by the mission scripts, read by the result screens.
  int winFinalStar = 0;
  int winGetStar = 0;
  bool winChecklist = false;
  bool winBool = false;
  bool winProgressbar = false;
  float winScore = 0.0f;

  // Found under this object at creation, in hierarchy order; element i is
  // expected to hold mission id i + 1.
  std::vector<ke::Ref<MissionOne>> AllMissions;
  std::vector<ke::Ref<SpawnOne>> AllSpawn;
  ke::Ref<MissionOne> CurrentMission;
  ke::Ref<ke::GameObject> CurrentMissionPrefab;
  std::string LostExplication;
  bool MissionMustRepawn = false;
  bool MissionStayInCar = false;
  float FreeflightVehicleDistance = 0.0f;
  float VehicleDistanceSinceGetIn = 0.0f;
  bool isChooseMission = false;
  // The impact-sound and debris manager below this object (class
  // "DestroyedObjectManager", waiting to be written); found at creation.
  ke::Ref<ke::Component> myDestroyedObject;

  // Developer start-up settings, read only while Config::DEBUG is on.
  ke::Ref<MissionOne> DEBUGMission;
  ke::Ref<SpawnOne> DEBUGSpawn;
  ke::Ref<ke::Transform> DEBUGSpawnCharacter;
  bool WinDirectly = false;
  bool LostDirectly = false;
  Config::PlayerControlEnum InitPlayerControl = Config::PlayerControlEnum::Character;
  ke::Ref<VehiclePhysics> initVehicle;

  int NbShowMissionPerAirport = 2;
  int FreeflightCashPrice = 100;
  bool initAutoTime = false;
  bool SpecificWeather = false;
  Config::WeatherEnum initWeather = Config::WeatherEnum::Sunny;
  ke::Ref<ke::GameObject> WaterContainer;
  std::vector<ke::Ref<ke::BoxCollider>> AllWater;
  // River volumes (class "WaterRiverTrigger") under WaterContainer.
  std::vector<ke::Ref<ke::Component>> AllWaterRiver;
  ke::Ref<ke::Transform> DetachedVehicleContainer;
  ke::Ref<ke::GameObject> MissionContainer;
  ke::Ref<ke::GameObject> SpawnContainer;
  // The object carrying the weather and time of day (class "WeatherChange").
  ke::Ref<ke::GameObject> myWeather;
  ke::Ref<StarsMain> HiddenStars;
  // Lit and unlit star of the 3-D markers (materials) and of the map icons (sprites).
  ke::MaterialPtr StarOn;
  ke::MaterialPtr StarOff;
  std::string sStarOn = "sStarOn";
  std::string sStarOff = "sStarOff";
  ke::Ref<ke::GameObject> AllMissionMapUI;
  // Shared sounds the missions, vehicles and camera play: success, failure
  // (also the refused gear), link, hit, hit on wood, sea, switch on and off,
  // the slow-motion camera.
  ke::Ref<ke::AudioSource> audioOK, audioKO, audioLink, audioHit, audioHitWood, audioSea, audioOn, audioOff,
      audioCameraSlow;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ResetMap();
  void ActiveAllMissionSpawner(bool yes);
  void SetWaterTrigger(bool col);
  void SetWaterRiverOffsetY(float offsetY);
  void GetInVehicle(MissionOne* mission);
  void LaunchMission();
  void LoadMissionPrefab();
  void LaunchMissionAfterLoading();
  void ShowWin();
  void ShowLost();

  // Destroys every vehicle under DetachedVehicleContainer but the one that
  // holds `keep` (all of them when `keep` is null).
  void DestroyDetachedVehicles(VehiclePhysics* keep);

  static void Reflect();

 private:
  void Collect();
};

}  // namespace kv
