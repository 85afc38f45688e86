#pragma once
// The play scene's police-call manager (Config::MyMissionPolice): chooses a
// call for the vehicle in use, offers it with a countdown, starts the arrest
// or go-to controller on accept, and ends in the ordinary win and lost flow.
#include <vector>

#include "engine/scene/Component.h"

namespace kv {

class ArrestationMain;
class GoaMain;
class OnePoliceMission;

class PoliceMissionManager : public ke::Component {
 public:
  static constexpr float kTimeToAccept = 17.0f;
  static constexpr float kTimeToCloseNotFound = 7.0f;
  static constexpr float kObjectLifeAfterEnd = 10.0f;

  ke::Ref<ArrestationMain> myArrestMission;
  ke::Ref<GoaMain> myGoAMission;
  std::vector<ke::Ref<OnePoliceMission>> AllArrest;
  std::vector<ke::Ref<OnePoliceMission>> AllGoA;
  int RandomMission = 0;
  ke::Ref<OnePoliceMission> CurrentMission;
  ke::Ref<ke::GameObject> CurrentSpawn;
  ke::Ref<ke::GameObject> CurrentMissionPrefab;
  float TimeToAccept = 0.0f;
  float TimeToCloseNotFound = 0.0f;

  // Run-time: the offer could not be set up (the dialog shows "NO MISSION").
  bool MissionNoFound = false;
  bool ringing = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void LaunchPoliceMission();
  OnePoliceMission* ChooseMission();
  void LaunchMission(OnePoliceMission* mission);
  bool PreLaunchMission();
  void OnClickAcceptMission();
  void OnClickRefuseMission();
  void EndMission();
  void MissionOK();
  void MissionFailed();

  static void Reflect();
};

}  // namespace kv
