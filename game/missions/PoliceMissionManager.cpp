/*
 * Carries a police call from choice to end. LaunchPoliceMission picks a record and tries to
 * prepare it; success starts the accept countdown, failure the shorter not-found one, and Update
 * turns the expiry of either into a refusal. Accepting creates the call's objects and starts the
 * controller that matches the record's type. EndMission is the shared clean-up for refusal and
 * success, and it needs CurrentMission still set to tell which controller to end.
 */
#include "game/missions/PoliceMissionManager.h"

#include "engine/core/Random.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/ManageMission.h"
#include "game/missions/ArrestationMain.h"
#include "game/missions/GoaMain.h"
#include "game/missions/OnePoliceMission.h"
#include "game/player/CameraMove.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/ui/ManageDialog.h"

namespace kv {

void PoliceMissionManager::Awake() { Config::MyMissionPolice = this; }

void PoliceMissionManager::OnDestroy() {
  // Clears the shared reference only while it still points here, so a newer manager that took over
  // in Awake stays registered.
  if (Config::MyMissionPolice.get() == this) Config::MyMissionPolice = nullptr;
}

void PoliceMissionManager::Update() {
  // A timer at zero is stopped. The refusal zeroes both timers, so it fires once, in the frame
  // where the running one reaches zero.
  if (TimeToAccept > 0.0f) {
    TimeToAccept -= ke::Time::deltaTime;
    if (TimeToAccept <= 0.0f) OnClickRefuseMission();
  } else if (TimeToCloseNotFound > 0.0f) {
    TimeToCloseNotFound -= ke::Time::deltaTime;
    if (TimeToCloseNotFound <= 0.0f) OnClickRefuseMission();
  }
}

void PoliceMissionManager::LaunchPoliceMission() {
  if (OnePoliceMission* m = ChooseMission()) LaunchMission(m);
}

// In a car or helicopter the parity of RandomMission alternates the calls: 0 gives a random go-to
// call, 1 the first arrest call, 2 a go-to call again. The counter moves on even when the list was
// empty and nothing gets launched. An airplane gets go-to calls only and resets the counter, so
// the next car call is a go-to one. Other control modes get none.
OnePoliceMission* PoliceMissionManager::ChooseMission() {
  auto randomOf = [](std::vector<ke::Ref<OnePoliceMission>>& list) -> OnePoliceMission* {
    if (list.empty()) return nullptr;
    return list[size_t(ke::Random::Range(0, int(list.size())))].get();
  };
  switch (Config::PlayerControl) {
    case Config::PlayerControlEnum::Car:
    case Config::PlayerControlEnum::Helicopter: {
      OnePoliceMission* m = nullptr;
      if (RandomMission % 2 == 1) {
        m = AllArrest.empty() ? nullptr : AllArrest.front().get();
      } else {
        m = randomOf(AllGoA);
      }
      ++RandomMission;
      return m;
    }
    case Config::PlayerControlEnum::Airplane:
      RandomMission = 0;
      return randomOf(AllGoA);
    default:
      return nullptr;
  }
}

void PoliceMissionManager::LaunchMission(OnePoliceMission* mission) {
  CurrentMission = mission;
  if (PreLaunchMission()) {
    MissionNoFound = false;
    TimeToAccept = kTimeToAccept;
    if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->MissionPoliceStart();
  } else {
    MissionNoFound = true;
    TimeToCloseNotFound = kTimeToCloseNotFound;
  }
  // Both outcomes ring and move to step 1, so a failed offer also has to pass through EndMission
  // to bring the step back to 0.
  ringing = true;
  Config::MissionStep = 1;
}

bool PoliceMissionManager::PreLaunchMission() {
  OnePoliceMission* m = CurrentMission.get();
  if (!m) return false;
  if (m->Type == Config::PoliceMissionType::GoA) {
    if (GoaMain* goa = myGoAMission.get()) goa->currentMission = m;
    const glm::vec3 cam = CameraMove::Position();
    ke::GameObject* best = nullptr;
    float bestDist = 0.0f;
    for (auto& spawn : m->AllSpawn) {
      ke::GameObject* s = spawn.get();
      if (!s) continue;
      const float d = glm::length(s->transform->position() - cam);
      // Keeps the spawn nearest to the camera, but strictly between 700 and 10000 units away. With
      // spawns at 500, 900 and 3000, the one at 500 is too near and the one at 900 wins.
      if (d > 700.0f && d < 10000.0f && (!best || d < bestDist)) {
        best = s;
        bestDist = d;
      }
    }
    // With no spawn in range the first in the list is used whatever its distance. An empty list
    // leaves CurrentSpawn null, and the call is still offered.
    if (!best && !m->AllSpawn.empty()) best = m->AllSpawn.front().get();
    CurrentSpawn = best;
    return true;
  }
  if (m->Type == Config::PoliceMissionType::Arrest) {
    ArrestationMain* arrest = myArrestMission.get();
    // Without a controller or an active traffic car this is false, and the caller shows the
    // not-found state instead of an offer.
    return arrest && arrest->PreStartMission(m);
  }
  return false;
}

void PoliceMissionManager::OnClickAcceptMission() {
  OnePoliceMission* m = CurrentMission.get();
  if (!m) return;
  // Stops the countdown; otherwise Update would refuse the call while it is being played.
  TimeToAccept = 0.0f;
  if (!m->MissionPrefab.empty()) {
    ke::GameObject* spawn = CurrentSpawn.get();
    CurrentMissionPrefab = ke::Instantiate(m->MissionPrefab, spawn ? spawn->transform : nullptr);
  }
  if (m->Type == Config::PoliceMissionType::Arrest) {
    if (ArrestationMain* arrest = myArrestMission.get()) arrest->StartMission();
  } else if (GoaMain* goa = myGoAMission.get()) {
    goa->StartMission();
  }
  ringing = false;
  FirebaseAnalyticsManager::LogScreen("MissionPhone " + std::to_string(m->Id));
}

void PoliceMissionManager::OnClickRefuseMission() {
  TimeToAccept = 0.0f;
  TimeToCloseNotFound = 0.0f;
  ringing = false;
  EndMission();
}

void PoliceMissionManager::EndMission() {
  if (OnePoliceMission* m = CurrentMission.get()) {
    if (m->Type == Config::PoliceMissionType::Arrest) {
      if (ArrestationMain* arrest = myArrestMission.get()) arrest->EndMission();
    } else if (GoaMain* goa = myGoAMission.get()) {
      goa->EndMission();
    }
  }
  // Both controllers are disabled whatever the call's type, even when the record itself is already
  // gone.
  if (ArrestationMain* arrest = myArrestMission.get()) arrest->SetEnabled(false);
  if (GoaMain* goa = myGoAMission.get()) goa->SetEnabled(false);
  // The call's objects stay for 10 s after the end, while the handle is dropped at once and is
  // free for the next call.
  if (ke::GameObject* obj = CurrentMissionPrefab.get()) ke::Object::Destroy(obj, kObjectLifeAfterEnd);
  CurrentMissionPrefab = nullptr;
  CurrentMission = nullptr;
  MissionNoFound = false;
  TimeToAccept = 0.0f;
  TimeToCloseNotFound = 0.0f;
  Config::MissionStep = 0;
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) {
    dialogs->MissionPoliceEnd();
    dialogs->currentStatusInterrractCar = -1;
  }
}

void PoliceMissionManager::MissionOK() {
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) {
    maps->MissionMustRepawn = false;
    maps->MissionStayInCar = true;
  }
  if (ManageMission* flow = Config::myMissionManager.get()) flow->WinMission();
  // Comes after the win flow because it resets MissionStep and drops CurrentMission, which are
  // still in place while WinMission runs.
  EndMission();
}

void PoliceMissionManager::MissionFailed() {
  Config::LostDirectShow = true;
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) {
    maps->MissionMustRepawn = false;
    maps->MissionStayInCar = true;
  }
  if (ManageMission* flow = Config::myMissionManager.get()) flow->LostMission();
}

void PoliceMissionManager::Reflect() {
  ke::Registry::Class<PoliceMissionManager, ke::Component>("PoliceMissionManager")
      .Field("myArrestMission", &PoliceMissionManager::myArrestMission)
      .Field("myGoAMission", &PoliceMissionManager::myGoAMission)
      .Field("AllArrest", &PoliceMissionManager::AllArrest)
      .Field("AllGoA", &PoliceMissionManager::AllGoA)
      .Method("LaunchPoliceMission", &PoliceMissionManager::LaunchPoliceMission)
      .Method("OnClickAcceptMission", &PoliceMissionManager::OnClickAcceptMission)
      .Method("OnClickRefuseMission", &PoliceMissionManager::OnClickRefuseMission)
      .Method("EndMission", &PoliceMissionManager::EndMission)
      .Method("MissionOK", &PoliceMissionManager::MissionOK)
      .Method("MissionFailed", &PoliceMissionManager::MissionFailed);
}

}  // namespace kv
