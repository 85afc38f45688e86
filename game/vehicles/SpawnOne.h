#pragma once
// A parking spot: shows itself and its vehicle when the camera's target comes
// near enough (tested on the culling refresh frame), parks a vehicle the
// first time it turns visible, hands it over when the player takes it, and
// parks a fresh one later. The kinds say which model a spot parks.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace kv {

class MissionOne;
class VehicleOne;
class VehiclePhysics;

class SpawnOne : public ke::Component {
 public:
  static void Reflect();

  // Display states.
  static constexpr int kReset = -1, kFar = 0, kVisible = 1, kNear = 2;
  // Flat distance at or under which a spot is near (no vehicle is parked then).
  static constexpr float kNearDistance = 40.0f;
  // Loose vehicles within this radius are cleared before a new one is parked.
  static constexpr float kClearRadius = 3.0f;

  virtual VehicleOne* GetNewVehicle() { return nullptr; }
  virtual int GetVehicleID() { return 0; }
  virtual std::vector<int> GetRecommendedVehicle() { return {}; }
  virtual std::vector<int> GetBlacklistVehicle() { return {}; }

  void Awake() override;
  void Update() override;

  void ChangeDisplay(int step);
  void CreateNewVehicle();
  void CreateNewVehicle(VehicleOne* vehicle);
  void Reset();
  void DetachVehicle();
  void GetOutVehicle();

  // Parks `record` on `spot` without clearing around it: the template below
  // the spot's visible root, the model placed by its spawn offsets with the
  // spot's rotation, name and id copied, spot (and mission) linked.
  static ke::GameObject* PlaceVehicle(SpawnOne& spot, VehicleOne& record);
  // The vehicle model of a created vehicle object (on its first child).
  static VehiclePhysics* ModelOf(ke::GameObject* vehicle);

  ke::Ref<ke::GameObject> CurrentVehicle;
  float FastDistance = 0.0f;
  int Step = kFar;
  ke::Ref<MissionOne> myMission;
  bool DontCareRespawnChoice = false;
  ke::Ref<ke::Transform> SpawnCharacter;
  ke::Ref<ke::GameObject> AllGO;
  bool forceRefresh = false;

 protected:
  // The default-id look-up every kind shares.
  static VehicleOne* RecordFor(int id);
  // True when the map controller's debug mission record is set and starts at
  // this spot: then the spot parks its own model instead of the Default one.
  bool IsDebugMissionSpot() const;

 private:
  void DistanceTest();
  void ClearAround();
  void ShowAll(bool show);
};

}  // namespace kv
