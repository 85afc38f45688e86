#pragma once
// The heads-up compass (ManageDialog::MyNextMission): an arrow and a
// distance to the next mission not yet won, the nearest mission, or the
// nearest parking spot of a vehicle kind, cycled by its button. It starts
// on the next mission each time it is shown.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace ke {
class Image;
class RectTransform;
class Text;
}  // namespace ke

namespace kv {

class MissionOne;

class NextMission : public ke::Component {
 public:
  static void Reflect();

  static constexpr int kModes = 6;

  void OnEnable() override;
  void Update() override;

  void OnClickMode();
  void RefreshMission();
  // The record nearest the camera (flat |dx| + |dz|); the first wins ties.
  MissionOne* FindClosestMissionFromPos() const;
  // The nearest parking spot of kind `mode` (2 car .. 5 boat), then the
  // records whose own spot is of that kind; null when there is none.
  ke::Transform* FindClosestSpawnFromPos(int mode) const;
  // "#07" / "#12".
  static std::string MissionLabel(int id);

  ke::Ref<ke::Transform> currentTarget;
  int Mode = 0;
  ke::Ref<ke::Text> stringLine2;
  ke::Ref<ke::Text> txtMission;
  ke::Ref<ke::Text> txtDistance;
  ke::Ref<ke::RectTransform> imgFleche;
  std::string RondOn, RondOff;
  ke::Ref<ke::Image> Circle1, Circle2, Circle3, Circle4, Circle5, Circle6;

 private:
  void Light(int mode);
  void SetTarget(ke::Transform* t, const char* title, const std::string& label);
  std::string m_label;
};

}  // namespace kv
