/*
 * Drives a ride from briefing to result and back to free roam by writing Config::Step and
 * Config::MissionStep, which serve as the shared state between calls. LaunchLoadingMission writes
 * 8/3, BeginMission 5/1, WinMission 9/2, LostMission 6/2, and Continue, Respawn and
 * BeginFreeflight 5/0. The result methods read the old values before overwriting them, so the
 * order of reads and writes matters. Respawn replaces the officer at a place picked by
 * ChooseRespawnPlace, which relies on the two closest-point searches. Dialogs, map, control and
 * police manager are fetched from Config on each call and skipped when absent.
 */
#include "game/core/ManageMission.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/MissionLinks.h"
#include "game/core/MissionOne.h"
#include "game/core/Utils.h"
#include "game/missions/OnePoliceMission.h"
#include "game/missions/PoliceMissionManager.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/LostGui.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/WinGui.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

using ke::Prefs;

namespace {

// Prefers the spot's dedicated SpawnCharacter point and falls back to the spot's own transform. A
// null spot gives null, so the searches can pass their result on without testing it.
ke::Transform* OfficerPointOf(SpawnOne* spot) {
  if (!spot) return nullptr;
  if (ke::Transform* t = spot->SpawnCharacter.get()) return t;
  return spot->transform;
}

ke::Transform* OfficerPointOfMission(MissionOne* m) { return m ? OfficerPointOf(m->mySpawn.get()) : nullptr; }

}  // namespace

// Registers this object as the one the rest of the scene reaches through Config.
void ManageMission::Awake() { Config::myMissionManager = this; }

void ManageMission::OnDestroy() {
  // Cleared only while it still points here, so destroying an old manager cannot wipe out the
  // registration of a newer one.
  if (Config::myMissionManager.get() == this) Config::myMissionManager = nullptr;
}

// Continue asks this before handing control back. No officer object, no Character component and a
// Dead status all count as gone.
bool ManageMission::OfficerIsGone() {
  if (!Config::MyCharacterGO) return true;
  // At death the ragdoll removes the officer's component, so a missing one counts as dead.
  Character* officer = Config::MyCharacter.get();
  return !officer || officer->Status == Character::StatusEnum::Dead;
}

// Tries the rules in the order retry, init, next mission, and otherwise takes the spot closest to
// the camera. If several flags are set, the earliest rule that applies wins. Null means no place
// was found, and Respawn then leaves the officer where it was created.
ke::Transform* ManageMission::ChooseRespawnPlace(bool retryMission, bool init, bool nextMission) {
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  if (!maps) return nullptr;
  auto& missions = maps->AllMissions;
  // A retry without a current mission (its record already cleared) falls
  // through to the later rules instead of reading a missing record.
  if (retryMission && maps->CurrentMission && !missions.empty()) {
    // Mission ids count from 1 and the list from 0, so Id 3 reads index 2. The clamp keeps odd ids
    // inside the list: Id 0 gives index 0, and Id 9 with five missions gives index 4.
    const int idx = std::clamp(maps->CurrentMission->Id - 1, 0, int(missions.size()) - 1);
    return OfficerPointOfMission(missions[size_t(idx)].get());
  }
  if (init) {
    // A missing coordinate reads as 0, so a position of exactly (0, 0, 0) is taken as nothing
    // saved, and the officer starts at the first mission's spot. With no missions either, the spot
    // closest to the origin is used.
    const glm::vec3 last(Prefs::GetFloat("lastposX", 0.0f), Prefs::GetFloat("lastposY", 0.0f),
                         Prefs::GetFloat("lastposZ", 0.0f));
    if (last.x != 0.0f || last.y != 0.0f || last.z != 0.0f) return FindClosestSpawnFromPos(last);
    return missions.empty() ? FindClosestSpawnFromPos(last) : OfficerPointOfMission(missions.front().get());
  }
  if (nextMission) {
    // Finds the first mission whose stored value is 0. With mission_1 at 1 and mission_2 at 0, m
    // stops at 2 and index 1 is used. If the list is too short for that mission, or none is left
    // at 0, the mission closest to the camera is taken instead.
    for (int m = 1; m <= Config::NbMission; ++m) {
      if (Prefs::GetInt("mission_" + std::to_string(m), 0) == 0) {
        if (size_t(m - 1) < missions.size()) return OfficerPointOfMission(missions[size_t(m - 1)].get());
        break;
      }
    }
    return FindClosestMissionFromPos(CameraMove::Position());
  }
  return FindClosestSpawnFromPos(CameraMove::Position());
}

// Swaps the officer for a fresh one, then cleans up the map and gives control to the character.
// The place is chosen before ResetMap runs, so a retry reads the current mission as it stood on
// entry.
void ManageMission::Respawn(bool retryMission, bool init, bool nextMission) {
  Config::Step = 5;
  Config::MissionStep = 0;
  if (ke::GameObject* old = Config::MyCharacterGO.get()) {
    ke::Object::Destroy(old);
    // Both handles are cleared at once so that the test after Instantiate sees only a registration
    // made by the new officer, not the old object.
    Config::MyCharacterGO = nullptr;
    Config::MyCharacter = nullptr;
  }
  // Keeps the stored choice within 0 to 7, the range of the numbered character prefabs.
  const int n = std::clamp(Config::CHARACTER, 0, kOfficerCount - 1);
  ke::Transform* place = ChooseRespawnPlace(retryMission, init, nextMission);

  ke::GameObject* officer = ke::Instantiate("character/Character" + std::to_string(n), glm::vec3(0.0f),
                                            glm::quat(1, 0, 0, 0));
  if (officer) {
    officer->name = "Character";
    // The pose goes to the transform that carries the Character component, which may be a child of
    // the prefab root. The root is used only when no such component is found.
    ke::Component* body = officer->GetComponentInChildren<Character>();
    ke::Transform* t = body ? body->transform : officer->transform;
    if (place) t->SetPositionAndRotation(place->position(), place->rotation());
    // The officer registers itself when its class is in the scene; the object
    // handle is kept here too so a respawn always finds the one to replace.
    if (!Config::MyCharacterGO) Config::MyCharacterGO = officer;
  }

  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) {
    maps->DestroyDetachedVehicles(nullptr);
    maps->ResetMap();
  }
  if (ControlManager* control = Config::MyControl.get()) {
    // Vehicles are released before the switch to the character, so the new officer does not start
    // with the old ones still held.
    control->ClearControlledVehicles();
    control->ChangeControl(Config::PlayerControlEnum::Character, true, nullptr);
  }
}

// Linear search over the live spots. Suppose the first is flagged at distance 50, the next flagged
// at 40 and the last unflagged at 45: the first becomes the candidate, the second is refused for
// its flag, and the third wins because 45 is below 50.
ke::Transform* ManageMission::FindClosestSpawnFromPos(const glm::vec3& position) {
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  if (!maps) return nullptr;
  SpawnOne* best = nullptr;
  float bestDist = 0.0f;
  for (auto& ref : maps->AllSpawn) {
    SpawnOne* spot = ref.get();
    if (!spot) continue;
    const float d = Utils::DistanceFast(position, spot->transform->position());
    // The first spot is the starting candidate even when flagged; a flagged
    // spot never replaces it; ties keep the earlier spot.
    if (!best) {
      best = spot;
      bestDist = d;
    } else if (d < bestDist && !spot->DontCareRespawnChoice) {
      best = spot;
      bestDist = d;
    }
  }
  return OfficerPointOf(best);
}

// Measures to the mission object itself but returns the officer point of that mission's spawn, so
// the result can be null even when a mission was found. Ties keep the earlier mission.
ke::Transform* ManageMission::FindClosestMissionFromPos(const glm::vec3& position) {
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  if (!maps) return nullptr;
  MissionOne* best = nullptr;
  float bestDist = 0.0f;
  for (auto& ref : maps->AllMissions) {
    MissionOne* m = ref.get();
    if (!m) continue;
    const float d = Utils::DistanceFast(position, m->transform->position());
    if (!best || d < bestDist) {
      best = m;
      bestDist = d;
    }
  }
  return OfficerPointOfMission(best);
}

void ManageMission::LaunchLoadingMission() {
  Config::Step = 8;
  Config::MissionStep = 3;
  ManageDialog* dialogs = Config::MyManageDialog.get();
  if (LoadingMissionGui* briefing = dialogs ? dialogs->myLoadingGui.get() : nullptr) briefing->showLoadingMission(true);
  if (ControlManager* control = Config::MyControl.get()) control->ResetPlayerInput();
}

// The step values are written before LaunchMissionAfterLoading, so whatever it starts already sees
// a running mission. MissionStep 1 is also what later makes the result methods report a mission
// rather than a ride.
void ManageMission::BeginMission() {
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  if (maps) maps->isChooseMission = false;
  Config::Step = 5;
  Config::MissionStep = 1;
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->GetInOutCarUI(0);
  if (maps) maps->LaunchMissionAfterLoading();
  if (ControlManager* control = Config::MyControl.get()) control->ResetPlayerInputAfterLoadingMission();
}

void ManageMission::BeginFreeflight() {
  Config::Step = 5;
  Config::MissionStep = 0;
}

// Shared by both results. The softer reset applies only when a police call is current and the
// player controls a helicopter; other cases get the full reset.
void ManageMission::ResetInputAfterResult() {
  ControlManager* control = Config::MyControl.get();
  if (!control) return;
  PoliceMissionManager* police = Config::MyMissionPolice.get();
  if (police && police->CurrentMission && Config::PlayerControl == Config::PlayerControlEnum::Helicopter) {
    control->SoftResetPlayerInput();
  } else {
    control->ResetPlayerInput();
  }
}

namespace {

// The lost reason as a plain line: the screen's colour tags dropped.
std::string PlainReason(std::string text) {
  // Each search resumes at the position of the erased tag, since the following text has moved
  // there. "<b>Hit</b> a tree" becomes "Hit</b> a tree", then "Hit a tree". A '<' without a
  // closing '>' ends the loop and stays in the text.
  for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open)) {
    const size_t close = text.find('>', open);
    if (close == std::string::npos) break;
    text.erase(open, close - open + 1);
  }
  return text;
}

}  // namespace

void ManageMission::WinMission() {
  // A win reported after the loss was shown (a delayed "ShowWin" or a police
  // call's success) must not open the win screen over the lost screen.
  if (Config::Step == 6) return;
  // Must run before MissionStep becomes 2, because the old value tells a mission from a ride.
  ke::Log::Info(Config::MissionStep == 1 ? "mission won" : "ride won");
  Config::Step = 9;
  Config::MissionStep = 2;
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  PoliceMissionManager* police = Config::MyMissionPolice.get();
  ManageDialog* dialogs = Config::MyManageDialog.get();
  if (WinGui* win = dialogs ? dialogs->myWinGui.get() : nullptr) {
    win->CurrentMission = maps ? maps->CurrentMission.get() : nullptr;
    win->CurrentMissionPolice = police ? police->CurrentMission.get() : nullptr;
    win->showWin(true);
  }
  ResetInputAfterResult();
}


void ManageMission::LostMission() {
  // A won mission cannot be lost afterwards, and a second failure is ignored.
  if (Config::Step == 9 || Config::Step == 6) return;
  // Saved before MissionStep is overwritten; both the log line and the lost screen need to know
  // whether a mission was running.
  const int m = Config::MissionStep;
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  PoliceMissionManager* police = Config::MyMissionPolice.get();
  // Every end of a ride says why in the log, screen or no screen.
  std::string why = maps ? PlainReason(maps->LostExplication) : std::string();
  // An empty explanation still gets a reason: the police call if one is current, otherwise a fixed
  // text.
  if (why.empty()) why = police && police->CurrentMission ? "the police call failed" : "no reason recorded";
  ke::Log::Info(std::string(m == 1 ? "mission lost: " : "ride lost: ") + why);
  Config::Step = 6;
  Config::MissionStep = 2;
  ManageDialog* dialogs = Config::MyManageDialog.get();
  if (LostGui* lost = dialogs ? dialogs->myLostGui.get() : nullptr) {
    lost->CurrentMission = maps ? maps->CurrentMission.get() : nullptr;
    lost->CurrentMissionPolice = police ? police->CurrentMission.get() : nullptr;
    lost->showLost(true, m == 1);
  }
  ResetInputAfterResult();
  // Kept last because the lost screen and ResetInputAfterResult both read the police manager's
  // current mission first.
  if (police && police->CurrentMission) police->EndMission();
}

// Leaves the result screen in one of three ways: respawn, stay in the vehicle, or get out after a
// delay. The respawn branches return early because Respawn resets the map itself.
void ManageMission::Continue() {
  Config::Step = 5;
  Config::MissionStep = 0;
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  // An officer who died after the result (or is gone) is respawned rather
  // than handed control of a dead body.
  if (maps && maps->MissionMustRepawn) {
    maps->MissionMustRepawn = false;
    Respawn(false, false, false);
    return;
  }
  if (OfficerIsGone()) {
    if (maps) maps->MissionStayInCar = false;
    Respawn(false, false, false);
    return;
  }
  if (maps && maps->MissionStayInCar) {
    // The flag is consumed here, so it holds for one result only.
    maps->MissionStayInCar = false;
    if (VehiclePhysics* v = ControlManager::ControlledVehicle()) v->StartAll();
  } else {
    // The string must match the name registered in Reflect; renaming the method means changing
    // both.
    Invoke("GetOutCar", 1.0f);
  }
  if (maps) maps->ResetMap();
}

void ManageMission::GetOutCar() {
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->OnClickGetOutCar();
}

void ManageMission::Reflect() {
  ke::Registry::Class<ManageMission, ke::Component>("ManageMission")
      .Method("LaunchLoadingMission", &ManageMission::LaunchLoadingMission)
      .Method("BeginMission", &ManageMission::BeginMission)
      .Method("BeginFreeflight", &ManageMission::BeginFreeflight)
      .Method("WinMission", &ManageMission::WinMission)
      .Method("LostMission", &ManageMission::LostMission)
      .Method("Continue", &ManageMission::Continue)
      .Method("GetOutCar", &ManageMission::GetOutCar);
}

}  // namespace kv
