#pragma once
// A stand-alone mission marker with the look of MissionOne but no parking
// spot, zone, rank reward, call texts, grass or traffic flags.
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

class MissionOneUI : public ke::Component {
 public:
  float RealtimeDistance = 0.0f;
  bool isAvailable = false;
  int nbStars = 0;
  int Id = 0;
  std::string Name;
  int CashPrice = 0;
  Config::MissionTypeEnum Type = Config::MissionTypeEnum::Timeleft;
  std::string Desc;
  float MaxSpeed = 0.0f;
  float Palier3Stars = 0.0f;
  float Palier2Stars = 0.0f;
  std::vector<ke::Ref<ke::GameObject>> HideObject;
  std::string MissionPrefab;
  ke::Ref<MissionMapUI> myMapMission;
  ke::Ref<ke::Transform> SpawnMapUI;
  ke::Ref<ke::GameObject> AllUI;
  ke::Ref<ke::TextMesh> NameUI;
  ke::Ref<ke::TextMesh> DescUI;
  ke::Ref<ke::TextMesh> DistanceUI;
  ke::Ref<ke::Renderer> Stars1UI;
  ke::Ref<ke::Renderer> Stars2UI;
  ke::Ref<ke::Renderer> Stars3UI;
  // The display step it was last given.
  int ReplicStep = 0;

  void Start() override;
  void Update() override;

  void Reset(bool available, int nbstar);
  void ChangeDisplay(int step);
  void RefreshStars();

  static void Reflect();
};

}  // namespace kv
