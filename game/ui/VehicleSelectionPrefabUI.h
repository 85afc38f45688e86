#pragma once
// One row of the vehicle chooser: the vehicle's name, picture, recommended
// mark and lock overlay with its requirement.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ke {
class Image;
class Text;
}  // namespace ke

namespace kv {

class SelectionUI;
class VehicleOne;

class VehicleSelectionPrefabUI : public ke::Component {
 public:
  static void Reflect();

  void Setup(int id, VehicleOne* vehicle, SelectionUI* selectui, double timefirstlaunch);
  void RefreshUI();
  void OnClickSelect();

  int ID = 0;
  ke::Ref<ke::Text> Name;
  ke::Ref<ke::Image> ImageVehicle;
  ke::Ref<ke::Image> UnlockImg;
  ke::Ref<ke::Text> UnlockText;
  ke::Ref<ke::GameObject> RecommendedObj;
  ke::Ref<ke::GameObject> UnlockCanvas;
  ke::Ref<VehicleOne> CurrentVehicle;
  ke::Ref<SelectionUI> mySelectUI;
  double TimeFirstLaunch = 0.0;
};

}  // namespace kv
