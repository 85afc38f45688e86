#pragma once
// The vehicle chooser (ManageDialog::mySelection), opened from the get-in
// panel at a parked vehicle. It lists the spot's kind (the spot's own
// vehicle, its recommended ones, then the rest, with the mission blacklist
// and the seaplane / land filter), parks the selected row's vehicle on the
// spot as a live preview, circles its own camera around the spot (drag to
// turn), and closes by confirming (the last unlocked selection is taken) or
// cancelling (the kind's first vehicle parks again).
// SelectionUICamera.cpp holds the camera work.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/Config.h"

namespace ke {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace ke

namespace kv {

class SpawnOne;
class VehicleOne;
class VehiclePhysics;

class SelectionUI : public ke::Component {
 public:
  static void Reflect();

  static constexpr float kRowWidth = 237.0f;
  static constexpr float kMinContentWidth = 1280.0f;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void showSelection(bool yes);
  void RefreshList();
  void SetCurrentSelecton(int id, bool fromUser);
  void OnClickGo(bool GO);
  void CreateNewVehicle(int ID);
  void CameraSetNewTarget();
  void RotateView(float x, float y);
  void RefreshUICoins(float c);
  ke::Coroutine SetCursorSelection();

  // The list for a spot: own vehicle, recommended ones, then the rest of the
  // kind (blacklist for a mission, water filter at airplane spots). Marks
  // IsRecommended on the records it lists.
  static std::vector<VehicleOne*> SortedList(SpawnOne* spot, Config::VehicleTypeEnum kind, bool isMission);
  // Whether a listed vehicle can be taken (row 0 always can).
  static bool IsUnlocked(VehicleOne* vehicle, int row);

  bool SelectionIsMission = false;
  Config::VehicleTypeEnum VehcileType = Config::VehicleTypeEnum::Airplane;
  ke::Ref<SpawnOne> CurrentSpawn;
  ke::Ref<VehiclePhysics> CurrentVehiclePhysics;
  int Step = 1;
  std::vector<ke::Ref<VehicleOne>> VehicleListSorted;
  ke::Ref<VehicleOne> CurrentVehicleValid;
  ke::Ref<VehicleOne> CurrentVehicle;
  int CurrentVehiclePosUi = 0;
  bool isShow = false;
  float distanceCam = 15.0f;
  glm::vec3 targetCam{0.0f};
  ke::Ref<ke::Transform> myCamera;
  ke::Ref<ke::Transform> ScrollContent;
  ke::Ref<ke::RectTransform> ScrollContentSize;
  std::string VehicleSelectionPrefab;
  ke::Ref<ke::RectTransform> SelectSprite;
  ke::Ref<ke::GameObject> UnlockPannel;
  ke::Ref<ke::Text> UnlockLineKey, UnlockLineValue;
  ke::Ref<ke::Image> UnlockImg;
  std::string imgStar, imgCash, imgAds, imgTime;
  ke::Ref<ke::Text> txtCashMenu, txtStarMenu;
  ke::Ref<ke::Text> txtGoMission;
  glm::vec3 backwardUp{0.0f, 0.2079117f, -1.0f};
  glm::vec3 rotateView{0.0f, 45.0f, 0.0f};
  glm::vec2 minAngle{-10.0f, 15.0f};
  float TOUCH_SCALE_FACTOR = 0.1f;
  float previousX = 0.0f, previousY = 0.0f;
  bool leftClick = false;
  float countViewMove = 3.14159265f;
  float SpeedCamMove = 6.0f;
  glm::vec3 viewStartPos{0.0f};
  glm::quat viewStartRot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 normalCam{0.0f};
  glm::quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<ke::Ref<ke::RectTransform>> allRectSelection;
  bool CharacterCannotControl = false;

 private:
  void EvaluateUnlock(VehicleOne* vehicle, int row);
  void ShowMissionSign(bool on);
  void TakeMainCameraPose();
  void Drag();
};

}  // namespace kv
