/*
 * Runs the map's side of a mission: it collects the missions, spawners and water below the map,
 * offers missions in free flight, and launches the chosen one. GetInVehicle is the way in,
 * starting either free flight or a mission; win and loss are handed on to ManageMission. ResetMap
 * undoes what LaunchMission and LoadMissionPrefab change, so a change added to those needs its
 * counterpart there. Other managers are reached through Config references that may be empty, and
 * their steps are then skipped.
 */
#include "game/core/AirplaneMaps.h"

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/core/ManageMission.h"
#include "game/core/ManageQuality.h"
#include "game/core/MissionLinks.h"
#include "game/core/MissionOne.h"
#include "game/missions/StarsMain.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/ControlManager.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

namespace {

// The officer's body object carries his Character and CharacterInteraction;
// the root (Config::MyCharacterGO) only holds it.
template <class T>
T* OfficerPart() {
  ke::GameObject* officer = Config::MyCharacterGO.get();
  return officer ? officer->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace

// The lists are filled here rather than in Start, whose Respawn may already lead to code that
// needs them.
void AirplaneMaps::Awake() {
  Config::MyAirplaneMaps = this;
  Collect();
}

void AirplaneMaps::OnDestroy() {
  // Another map may have registered itself since; its reference must survive the end of this one.
  if (Config::MyAirplaneMaps.get() == this) Config::MyAirplaneMaps = nullptr;
}

// Rebuilds the lists from the hierarchy, clearing them first so that a second call adds no
// duplicates. The order found here also decides which missions ResetMap offers first.
void AirplaneMaps::Collect() {
  AllMissions.clear();
  for (MissionOne* m : gameObject->GetComponentsInChildren<MissionOne>(true)) AllMissions.push_back(m);
  AllSpawn.clear();
  for (SpawnOne* s : gameObject->GetComponentsInChildren<SpawnOne>(true)) AllSpawn.push_back(s);
  AllWater.clear();
  AllWaterRiver.clear();
  if (ke::GameObject* water = WaterContainer.get()) {
    for (ke::BoxCollider* box : water->GetComponentsInChildren<ke::BoxCollider>(true)) AllWater.push_back(box);
    // The registered name must match exactly, so a class derived from WaterRiverTrigger would not
    // be collected.
    for (ke::Component* c : water->GetComponentsInChildren<ke::Component>(true))
      if (c->classInfo() && c->classInfo()->name == "WaterRiverTrigger") AllWaterRiver.push_back(c);
  }
  // Cleared before the search, so a map without such a component ends with null and not with an
  // earlier find. The first match wins.
  myDestroyedObject = nullptr;
  for (ke::Component* c : gameObject->GetComponentsInChildren<ke::Component>(true))
    if (c->classInfo() && c->classInfo()->name == "DestroyedObjectManager") {
      myDestroyedObject = c;
      break;
    }
}

void AirplaneMaps::Start() {
  // The flag is up only while Respawn and ChangeControl run, so the code they reach can tell this
  // set-up from normal play. An early return added between would leave it set.
  Config::isRestarting = true;
  if (ManageMission* flow = Config::myMissionManager.get()) flow->Respawn(false, true, false);
  if (ControlManager* control = Config::MyControl.get())
    control->ChangeControl(Config::PlayerControlEnum::Character, true, nullptr);
  Config::isRestarting = false;
}

// Returns the map to free flight. Without a current mission the first block is skipped and the
// rest still runs, so it can be called before any mission was played.
void AirplaneMaps::ResetMap() {
  if (MissionOne* m = CurrentMission.get()) {
    // Shows again what LoadMissionPrefab hid. The list belongs to the mission, so CurrentMission
    // is cleared only afterwards.
    for (auto& obj : m->HideObject)
      if (ke::GameObject* go = obj.get()) go->SetActive(true);
    if (ke::GameObject* prefab = CurrentMissionPrefab.get()) ke::Object::Destroy(prefab);
    CurrentMissionPrefab = nullptr;
    CurrentMission = nullptr;
    if (VehiclePhysics* v = ControlManager::ControlledVehicle()) v->SetMaxSpeedInit();
  }

  if (Character* officer = OfficerPart<Character>()) {
    officer->SetDragGliderDefault();
    officer->SetDragFallDefault();
  }
  if (MissionLinks::ResetParaglider) MissionLinks::ResetParaglider();

  // Every mission with stars stays on the map; per zone only the first
  // NbShowMissionPerAirport unplayed missions (in array order) are added.
  std::array<int, 11> shownPerZone{};
  // With a limit of 2 and saved stars 0, 3, 0, 0 in one zone, the first three missions are offered
  // and the fourth is not: the one with stars takes no place.
  for (auto& ref : AllMissions) {
    MissionOne* m = ref.get();
    if (!m) continue;
    const int s = ke::Prefs::GetInt("mission_" + std::to_string(m->Id), 0);
    // Keeps the index inside the array: a zone of 12 counts as 10 and a negative one as 0.
    const size_t zone = size_t(std::clamp(int(m->Airport), 0, int(shownPerZone.size()) - 1));
    bool offered = false;
    if (s > 0) {
      offered = true;
    } else if (shownPerZone[zone] < NbShowMissionPerAirport) {
      offered = true;
      // Only a value of exactly 0 uses up a place; a negative one is offered while places remain
      // but takes none.
      if (s == 0) ++shownPerZone[zone];
    }
    m->Reset(offered, s);
  }
  // Comes after the loop, so each mission already knows whether it is offered when the containers
  // are switched on.
  ActiveAllMissionSpawner(true);

  ke::GameObject* weather = myWeather.get();
  // A specific weather replaces the automatic changes; the running of time is set apart from it,
  // by initAutoTime.
  if (SpecificWeather) {
    MissionLinks::CallComponent(weather, "WeatherChange", "SetSpecificWeather", int(initWeather));
  } else {
    MissionLinks::CallComponent(weather, "WeatherChange", "StartStopWeatherAuto", true);
  }
  MissionLinks::CallComponent(weather, "WeatherChange", "StartStopTimeAuto", initAutoTime);
  if (Config::Quality >= 0) MissionLinks::CallComponent(weather, "WeatherChange", "ActivateClouds");

  if (ManageDialog* dialogs = Config::MyManageDialog.get()) {
    dialogs->ActiveMission(false);
    dialogs->ResetStatusInterractCar();
  }
  if (ControlManager* control = Config::MyControl.get()) control->HideTuto();
  if (ManageQuality* quality = Config::MyQuality.get()) {
    // The two arguments run opposite ways: LaunchMission passes true to SetGrass for HideGrass,
    // but false to SetITS for HideTraffic. These values undo both.
    quality->SetGrass(false);
    quality->SetITS(true);
  }
  FirebaseAnalyticsManager::LogScreen("Freeflight");
}

void AirplaneMaps::ActiveAllMissionSpawner(bool yes) {
  if (ke::GameObject* c = MissionContainer.get()) c->SetActive(yes);
  // Spawners are reset only when shown, and before their container is switched on; hiding leaves
  // their state alone.
  if (yes) {
    for (auto& ref : AllSpawn)
      if (SpawnOne* s = ref.get()) s->Reset();
  }
  if (ke::GameObject* c = SpawnContainer.get()) c->SetActive(yes);
  if (StarsMain* stars = HiddenStars.get()) stars->ActiveAllStars(yes);
}

// Reaches the boxes found by the last Collect; one added to the water container later keeps its
// setting.
void AirplaneMaps::SetWaterTrigger(bool col) {
  for (auto& ref : AllWater)
    if (ke::BoxCollider* box = ref.get()) box->isTrigger = col;
}

void AirplaneMaps::SetWaterRiverOffsetY(float offsetY) {
  // The list holds plain components, so the method is called by name; renaming SetWaterPos needs
  // this string changed too.
  for (auto& ref : AllWaterRiver) MissionLinks::CallOn(ref.get(), "SetWaterPos", offsetY);
}

// Without isChooseMission the argument is ignored: free flight begins and CurrentMission stays as
// it was.
void AirplaneMaps::GetInVehicle(MissionOne* mission) {
  if (!isChooseMission) {
    if (ManageMission* flow = Config::myMissionManager.get()) flow->BeginFreeflight();
    return;
  }
  CurrentMission = mission;
  LaunchMission();
}

// Destroys the container's children except the one that holds keep; with a null keep all of them
// go.
void AirplaneMaps::DestroyDetachedVehicles(VehiclePhysics* keep) {
  ke::Transform* container = DetachedVehicleContainer.get();
  if (!container) return;
  // Copied because destroying a child may change the container's own list during the loop.
  const std::vector<ke::Transform*> children = container->children();
  for (ke::Transform* child : children) {
    if (keep && keep->transform->IsChildOf(child)) continue;
    ke::Object::Destroy(child->gameObject);
  }
}

// Starts CurrentMission in two steps: scores, spawners, quality and loose vehicles are dealt with
// at once, while the prefab follows after kLoadMissionDelay. Without a current mission nothing
// changes.
void AirplaneMaps::LaunchMission() {
  MissionOne* m = CurrentMission.get();
  if (!m) return;
  winScore = 0.0f;
  winFinalStar = 0;
  winGetStar = 0;
  winChecklist = false;

  ActiveAllMissionSpawner(false);
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->ActiveMission(true);
  if (CharacterInteraction* reach = OfficerPart<CharacterInteraction>()) reach->ResetInterraction();

  if (ManageQuality* quality = Config::MyQuality.get()) {
    if (m->HideGrass) quality->SetGrass(true);
    if (m->HideTraffic) quality->SetITS(false);
  }

  // Fetched before the clean-up, so that the vehicle under control is spared even when it sits in
  // the detached container.
  VehiclePhysics* vehicle = ControlManager::ControlledVehicle();
  DestroyDetachedVehicles(vehicle);

  if (ManageMission* flow = Config::myMissionManager.get()) flow->LaunchLoadingMission();
  // The method is named by a string, so renaming LoadMissionPrefab needs a change here as well.
  Invoke("LoadMissionPrefab", kLoadMissionDelay);

  // A base jump is launched on foot: no vehicle, no speed cap.
  if (m->MaxSpeed != 0.0f && vehicle) vehicle->SetMaxSpeed(m->MaxSpeed);
  FirebaseAnalyticsManager::LogScreen("Mission " + std::to_string(m->Id));
}

// Runs after a delay, so the mission is checked again: if ResetMap cleared it meanwhile, nothing
// is hidden or loaded.
void AirplaneMaps::LoadMissionPrefab() {
  MissionOne* m = CurrentMission.get();
  if (!m) return;
  for (auto& obj : m->HideObject)
    if (ke::GameObject* go = obj.get()) go->SetActive(false);
  // A mission may have no prefab; null then leaves ResetMap nothing to destroy.
  CurrentMissionPrefab = m->MissionPrefab.empty() ? nullptr : ke::Instantiate(m->MissionPrefab);
}

void AirplaneMaps::LaunchMissionAfterLoading() {
  MissionLinks::CallComponent(myWeather.get(), "WeatherChange", "SetSpecificTime", 0.5f);
}

void AirplaneMaps::ShowWin() {
  if (ManageMission* flow = Config::myMissionManager.get()) flow->WinMission();
}

void AirplaneMaps::ShowLost() {
  // Set before LostMission, so the code it runs already sees step 1.
  Config::MissionStep = 1;
  if (ManageMission* flow = Config::myMissionManager.get()) flow->LostMission();
}

// The strings are the names by which data and by-name calls find these members, so changing one
// breaks whatever still uses the old name.
void AirplaneMaps::Reflect() {
  ke::Registry::Class<AirplaneMaps, ke::Component>("AirplaneMaps")
      .Field("DEBUGMission", &AirplaneMaps::DEBUGMission)
      .Field("DEBUGSpawn", &AirplaneMaps::DEBUGSpawn)
      .Field("DEBUGSpawnCharacter", &AirplaneMaps::DEBUGSpawnCharacter)
      .Field("WinDirectly", &AirplaneMaps::WinDirectly)
      .Field("LostDirectly", &AirplaneMaps::LostDirectly)
      .Field("InitPlayerControl", &AirplaneMaps::InitPlayerControl)
      .Field("initVehicle", &AirplaneMaps::initVehicle)
      .Field("NbShowMissionPerAirport", &AirplaneMaps::NbShowMissionPerAirport)
      .Field("FreeflightCashPrice", &AirplaneMaps::FreeflightCashPrice)
      .Field("initAutoTime", &AirplaneMaps::initAutoTime)
      .Field("SpecificWeather", &AirplaneMaps::SpecificWeather)
      .Field("initWeather", &AirplaneMaps::initWeather)
      .Field("WaterContainer", &AirplaneMaps::WaterContainer)
      .Field("DetachedVehicleContainer", &AirplaneMaps::DetachedVehicleContainer)
      .Field("MissionContainer", &AirplaneMaps::MissionContainer)
      .Field("SpawnContainer", &AirplaneMaps::SpawnContainer)
      .Field("myWeather", &AirplaneMaps::myWeather)
      .Field("HiddenStars", &AirplaneMaps::HiddenStars)
      .Field("StarOn", &AirplaneMaps::StarOn)
      .Field("StarOff", &AirplaneMaps::StarOff)
      .Field("sStarOn", &AirplaneMaps::sStarOn)
      .Field("sStarOff", &AirplaneMaps::sStarOff)
      .Field("AllMissionMapUI", &AirplaneMaps::AllMissionMapUI)
      .Field("audioOK", &AirplaneMaps::audioOK)
      .Field("audioKO", &AirplaneMaps::audioKO)
      .Field("audioLink", &AirplaneMaps::audioLink)
      .Field("audioHit", &AirplaneMaps::audioHit)
      .Field("audioHitWood", &AirplaneMaps::audioHitWood)
      .Field("audioSea", &AirplaneMaps::audioSea)
      .Field("audioOn", &AirplaneMaps::audioOn)
      .Field("audioOff", &AirplaneMaps::audioOff)
      .Field("audioCameraSlow", &AirplaneMaps::audioCameraSlow)
      .Method("ResetMap", &AirplaneMaps::ResetMap)
      .Method("ActiveAllMissionSpawner", &AirplaneMaps::ActiveAllMissionSpawner)
      .Method("SetWaterTrigger", &AirplaneMaps::SetWaterTrigger)
      .Method("SetWaterRiverOffsetY", &AirplaneMaps::SetWaterRiverOffsetY)
      .Method("LaunchMission", &AirplaneMaps::LaunchMission)
      .Method("LoadMissionPrefab", &AirplaneMaps::LoadMissionPrefab)
      .Method("LaunchMissionAfterLoading", &AirplaneMaps::LaunchMissionAfterLoading)
      .Method("ShowWin", &AirplaneMaps::ShowWin)
      .Method("ShowLost", &AirplaneMaps::ShowLost);
}

}  // namespace kv
