#pragma once
// One story mission: its texts, rewards, kind, zone, speed cap, star
// thresholds, objects to hide and the template of its mission object. It sits
// on the parking spot where the mission starts and drives the 3-D marker above
// the spot (name, description, distance, three stars) and its map icon.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/Config.h"

namespace ke {
class Renderer;
class TextMesh;
class Transform;
}  // namespace ke

namespace kv {

class MissionMapUI;
class SpawnOne;

class MissionOne : public ke::Component {
 public:
  // Run-time.
  float RealtimeDistance = 0.0f;
  bool isAvailable = false;
  int nbStars = 0;
  ke::Ref<SpawnOne> mySpawn;

  int Id = 0;
  std::string Name;
  int CashPrice = 0;
  int RankPrice = 0;
  std::string Titre911;
  std::string Message911;
  Config::MissionTypeEnum Type = Config::MissionTypeEnum::Timeleft;
  std::string Desc;
  Config::AirportEnum Airport = Config::AirportEnum::City;
  float MaxSpeed = 0.0f;
  float Palier3Stars = 0.0f;
  float Palier2Stars = 0.0f;
  std::vector<ke::Ref<ke::GameObject>> HideObject;
  bool HideGrass = false;
  bool HideTraffic = false;
  std::string MissionPrefab;  // template path; empty: the mission runs without an object
  ke::Ref<MissionMapUI> myMapMission;
  ke::Ref<ke::Transform> SpawnMapUI;
  ke::Ref<ke::GameObject> AllUI;
  ke::Ref<ke::TextMesh> NameUI;
  ke::Ref<ke::TextMesh> DescUI;
  ke::Ref<ke::TextMesh> DistanceUI;
  ke::Ref<ke::Renderer> Stars1UI;
  ke::Ref<ke::Renderer> Stars2UI;
  ke::Ref<ke::Renderer> Stars3UI;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Reset(bool available, int nbstar);
  void ChangeDisplay(int step);
  void RefreshStars();

  // "MISSION\n<size=200>#7</size>" for mission 7.
  static std::string MarkerTitle(int id);
  // Whole metres, a half going to the even neighbour: 12.5 gives "12m".
  static std::string DistanceText(float metres);
  // The three 3-D marker stars, lit from the third towards the first.
  static void ApplyMarkerStars(int nbStars, ke::Renderer* s1, ke::Renderer* s2, ke::Renderer* s3);

  static void Reflect();

 private:
  void RefreshDistance();
};

}  // namespace kv
