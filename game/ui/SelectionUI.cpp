// Opening, listing, rows, selection and closing of the vehicle chooser.
#include "game/ui/SelectionUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/core/Utils.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/ControlManager.h"
#include "game/player/InteractionAirplane.h"
#include "game/player/InteractionBoat.h"
#include "game/player/InteractionCar.h"
#include "game/player/InteractionHelicopter.h"
#include "game/player/InteractiveObject.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/VehicleSelectionPrefabUI.h"
#include "game/vehicles/AirplaneSpawnOne.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleOneAirplane.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

using ke::Prefs;
using VT = Config::VehicleTypeEnum;
using UT = Config::UnlockTypeEnum;

namespace {

// Unit directions pointing back and up. With z at -1 they rise about 11.7 and 18.9 degrees; the
// steeper one is used for boats.
const glm::vec3 kBehind12 = glm::normalize(glm::vec3(0.0f, 0.2079117f, -1.0f));
const glm::vec3 kBehind20 = glm::normalize(glm::vec3(0.0f, 0.34202015f, -1.0f));

bool Contains(const std::vector<VehicleOne*>& list, VehicleOne* v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// The %g format drops trailing zeros, so 30.0 reads "30" and 2.5 stays "2.5". It keeps six
// significant digits, so values from a million up turn to exponent form.
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}

}  // namespace

void SelectionUI::Start() {
  backwardUp = kBehind12;
  Step = 0;
}

// The order matters beyond display, because IsUnlocked treats whatever stands in row 0 as
// available. Without a spot or a vehicle manager the list is empty.
std::vector<VehicleOne*> SelectionUI::SortedList(SpawnOne* spot, VT kind, bool isMission) {
  std::vector<VehicleOne*> list;
  VehicleManager* reg = Config::MyVehicleManager.get();
  if (!spot || !reg) return list;
  if (VehicleOne* own = reg->GetVehicleFromID(spot->GetVehicleID())) list.push_back(own);
  for (int id : spot->GetRecommendedVehicle()) {
    VehicleOne* v = reg->GetVehicleFromID(id);
    // Unknown ids and repeats are dropped: own vehicle 3 with recommended 3 and 5 gives 3, 5.
    if (!v || Contains(list, v)) continue;
    v->IsRecommended = true;
    list.push_back(v);
  }
  const std::vector<ke::Ref<VehicleOne>>* all = reg->GetAllVehicle(int(kind));
  if (!all) return list;
  const std::vector<int> blacklist = isMission ? spot->GetBlacklistVehicle() : std::vector<int>{};
  auto* airplaneSpot = dynamic_cast<AirplaneSpawnOne*>(spot);
  // Entry 0 of the kind is not offered here; it is the vehicle OnClickGo parks again on cancel. It
  // can still be listed as the spot's own or a recommended vehicle.
  for (size_t i = 1; i < all->size(); ++i) {
    VehicleOne* v = (*all)[i].get();
    if (!v || Contains(list, v)) continue;
    // Cleared before the filters below, so a mark left by another spot goes away even on a vehicle
    // this list then skips.
    v->IsRecommended = false;
    // The blacklist and the water filter apply to this last group only; the spot's own and
    // recommended vehicles were added without them.
    if (std::find(blacklist.begin(), blacklist.end(), v->GetID()) != blacklist.end()) continue;
    // At an airplane spot, a record that is not an airplane is dropped along with planes of the
    // wrong water setting.
    if (airplaneSpot) {
      auto* plane = dynamic_cast<VehicleOneAirplane*>(v);
      if (!plane || plane->isWater != airplaneSpot->IsWaterMission) continue;
    }
    list.push_back(v);
  }
  return list;
}

// Until the unlocking rules with payments, adverts and waiting times land,
// only the thresholds read from saved progress unlock a vehicle here.
bool SelectionUI::IsUnlocked(VehicleOne* v, int row) {
  if (!v) return false;
  const std::string id = std::to_string(v->GetID());
  // Any one of these is enough, whatever the unlock type: the first row, the global switch, or a
  // saved flag of 1 for this id.
  if (row == 0 || Config::UNLOCKALL || Prefs::GetInt("vehicle-" + id, 0) == 1) return true;
  switch (v->UnlockType) {
    case UT::PreUnlocked:
      return true;
    case UT::Star:
      return v->UnlockValue <= float(Config::STARS);
    case UT::AdsReward:
      // The saved count of adverts for this vehicle is compared with the number it asks for: 2 of
      // 3 is still locked, 3 of 3 unlocks.
      return v->UnlockValue <= float(Prefs::GetInt("ads-vehicle-" + id, 0));
    // Cash and time vehicles end here, so only the checks above the switch can unlock them.
    default:
      return false;
  }
}

// Needs a vehicle that is not null; SetCurrentSelecton checks that before calling.
void SelectionUI::EvaluateUnlock(VehicleOne* v, int row) {
  if (UnlockPannel) UnlockPannel->SetActive(true);
  if (UnlockImg) UnlockImg->gameObject->SetActive(false);
  if (IsUnlocked(v, row)) {
    if (UnlockPannel) UnlockPannel->SetActive(false);
    // Moves only on an unlocked row. Selecting a locked one leaves the last unlocked vehicle here,
    // and OnClickGo falls back on it.
    CurrentVehicleValid = v;
    return;
  }
  std::string key, value, icon;
  switch (v->UnlockType) {
    case UT::Star:
      key = "FIND STARS", value = Number(v->UnlockValue) + " / " + std::to_string(Config::NbStars), icon = imgStar;
      break;
    case UT::Cash:
      key = "PAID COINS", value = Utils::FormatSpaceNumber(int64_t(std::floor(v->UnlockValue))), icon = imgCash;
      break;
    case UT::Time:
      key = "WAIT TIME", value = Number(v->UnlockValue) + " days", icon = imgTime;
      break;
    // Pre-unlocked vehicles have already returned, so this covers the advert type and any type
    // without a case of its own.
    default:
      key = "WATCH ADS",
      value = std::to_string(Prefs::GetInt("ads-vehicle-" + std::to_string(v->GetID()), 0)) + " / " +
              Number(v->UnlockValue),
      icon = imgAds;
      break;
  }
  if (UnlockLineKey) UnlockLineKey->text = key;
  if (UnlockLineValue) UnlockLineValue->text = value;
  if (ke::Image* img = UnlockImg.get()) {
    img->sprite = icon;
    img->gameObject->SetActive(true);
  }
}

// Does nothing when the spot has no mission. It reads CurrentSpawn, so that must be set before the
// sign is hidden and kept until it is shown again.
void SelectionUI::ShowMissionSign(bool on) {
  SpawnOne* spot = CurrentSpawn.get();
  MissionOne* m = spot ? spot->myMission.get() : nullptr;
  if (m && m->AllUI) m->AllUI->SetActive(on);
}

void SelectionUI::TakeMainCameraPose() {
  if (CameraMove* cam = Config::MyCamera.get()) {
    viewStartPos = cam->transform->position();
    viewStartRot = cam->transform->rotation();
  }
}

// Opening must find the spot first, since the camera target, the mission sign, the list and the
// button text all derive from it. Closing gives control back to the character and swaps the
// cameras back, leaving CurrentSpawn in place so the sign can return.
void SelectionUI::showSelection(bool yes) {
  CameraMove* mainCam = Config::MyCamera.get();
  ke::Camera* mainLens = mainCam ? mainCam->GetComponent<ke::Camera>() : nullptr;
  ControlManager* control = Config::MyControl.get();
  if (!yes) {
    Step = 0;
    isShow = false;
    if (control) control->ChangeControl(Config::PlayerControlEnum::Character, true, nullptr);
    ShowMissionSign(true);
    if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->RefreshCoinUI();
    if (myCamera) myCamera->gameObject->SetActive(false);
    if (mainLens) mainLens->SetEnabled(true);
    return;
  }
  isShow = true;
  // Dropped so that a failed lookup below cannot reuse the spot of an earlier visit; the camera
  // then keeps its previous target.
  CurrentSpawn = nullptr;
  TakeMainCameraPose();
  if (myCamera) myCamera->gameObject->SetActive(true);
  // The two cameras trade places: the chooser's object goes on while the main one loses only its
  // camera component, so its transform can still be read.
  if (mainLens) mainLens->SetEnabled(false);
  // Nobody steers while the chooser is open. The officer keeps his body
  // active: switched off across frames he loses his place at the vehicle and
  // then walks to it at half pace, so only his controls are put away.
  if (control && control->CanvasAllControl) control->CanvasAllControl->SetActive(false);

  Character* officer = Config::MyCharacter.get();
  // The view starts from the officer's heading, with no tilt.
  rotateView = glm::vec3(0.0f, officer ? officer->transform->eulerAngles().y : 0.0f, 0.0f);
  Step = 0;
  InteractiveObject* obj =
      officer && officer->interaction ? officer->interaction->currentInteractiveObject.get() : nullptr;
  if (obj) {
    CurrentVehiclePhysics = obj->thisVehicle;
    CurrentSpawn = obj->thisVehicle ? obj->thisVehicle->CurrentSpawn.get() : nullptr;
  }
  const glm::vec3 spot = CurrentSpawn ? CurrentSpawn->transform->position() : targetCam;
  backwardUp = kBehind12;
  targetCam = spot;
  // Casting a null object gives null, so when the officer has nothing to interact with, no branch
  // runs and VehcileType keeps its last value.
  if (dynamic_cast<InteractionAirplane*>(obj)) {
    VehcileType = VT::Airplane;
  } else if (dynamic_cast<InteractionCar*>(obj)) {
    VehcileType = VT::Car;
    // The aim is raised 0.6 units above the spot for cars.
    targetCam = spot + glm::vec3(0.0f, 0.6f, 0.0f);
  } else if (dynamic_cast<InteractionHelicopter*>(obj)) {
    VehcileType = VT::Heli;
  } else if (dynamic_cast<InteractionBoat*>(obj)) {
    VehcileType = VT::Boat;
    backwardUp = kBehind20;
  }
  ShowMissionSign(false);
  CameraSetNewTarget();
  // Taken again so that the start pose is the main camera's, whatever CameraSetNewTarget left in
  // it.
  TakeMainCameraPose();
  if (officer) officer->InputReset();

  VehicleListSorted.clear();
  for (VehicleOne* v : SortedList(CurrentSpawn.get(), VehcileType, SelectionIsMission))
    VehicleListSorted.emplace_back(v);
  RefreshList();
  // The first row is selected a frame later by SetCursorSelection, and EvaluateUnlock then decides
  // whether the panel shows.
  if (UnlockPannel) UnlockPannel->SetActive(false);

  if (ke::Text* t = txtGoMission.get()) {
    MissionOne* m = CurrentSpawn ? CurrentSpawn->myMission.get() : nullptr;
    if (SelectionIsMission)
      t->text = "MISSION #" + std::to_string(m ? m->Id : 0);
    else
      t->text = VehcileType == VT::Car ? "FREE ROAM" : "FREE FLIGHT";
  }
}

// Rebuilds all rows from VehicleListSorted, which must be filled beforehand, and then queues the
// selection of the first one. While the chooser is closed it does nothing.
void SelectionUI::RefreshList() {
  if (!isShow) return;
  RefreshUICoins(float(Config::COINS));
  if (ke::Transform* content = ScrollContent.get()) {
    // Runs from last to first, so the indexes still to visit stay valid even if destroying a row
    // shortens the child list.
    for (size_t i = content->childCount(); i-- > 0;) ke::Object::Destroy(content->GetChild(i)->gameObject);
  }
  allRectSelection.clear();
  const float rows = float(VehicleListSorted.size());
  if (ke::RectTransform* size = ScrollContentSize.get()) {
    // Six rows need 6 * 237 + 40 = 1462; five need only 1225 and get the 1280 minimum. The 40
    // leaves 20 on either side of the rows.
    size->sizeDelta.x = std::max(rows * kRowWidth + 40.0f, kMinContentWidth);
    // Back to the start of the list (the scroll's zero, not the parent's centre).
    size->anchoredPosition = glm::vec2(0.0f);
  }
  for (size_t i = 0; i < VehicleListSorted.size(); ++i) {
    ke::GameObject* go = ke::SceneLoader::TemplateExists(VehicleSelectionPrefab)
                             ? ke::Instantiate(VehicleSelectionPrefab, ScrollContent.get())
                             : nullptr;
    auto* row = go ? go->GetComponent<VehicleSelectionPrefabUI>() : nullptr;
    if (!row) continue;
    row->Setup(int(i), VehicleListSorted[i].get(), this, 0.0);
    row->RefreshUI();
    if (auto* rt = go->GetComponent<ke::RectTransform>()) {
      // Row 0 starts at 20 and row 2 at 494, one row width apart.
      rt->anchoredPosition.x = 20.0f + kRowWidth * float(i);
      allRectSelection.emplace_back(rt);
    }
  }
  // A selection still waiting from an earlier refresh is stopped, so that two quick refreshes do
  // not both select.
  StopCoroutine("SetCursorSelection");
  StartCoroutine(SetCursorSelection());
}

// Waits a frame after the rows are created before the cursor is placed on one. Passing false for
// the user flag skips the click sound and the same-row test.
ke::Coroutine SelectionUI::SetCursorSelection() {
  co_await ke::NextFrame();
  SetCurrentSelecton(0, false);
}

void SelectionUI::SetCurrentSelecton(int id, bool fromUser) {
  if (id < 0 || size_t(id) >= VehicleListSorted.size()) return;
  if (fromUser) {
    // Tapping the selected row again would only repeat the work. Both index and vehicle are
    // compared, because a rebuilt list can hold another vehicle at the same index.
    if (id == CurrentVehiclePosUi && CurrentVehicle.get() == VehicleListSorted[size_t(id)].get()) return;
    if (ke::AudioSource* click = Config::MyAudioClic.get()) click->Play();
  }
  if (ke::RectTransform* cursor = SelectSprite.get();
      cursor && size_t(id) < allRectSelection.size() && allRectSelection[size_t(id)]) {
    glm::vec3 p = cursor->transform->position();
    // The row's layout is applied before its world position is read, or the cursor could land on
    // an outdated place.
    allRectSelection[size_t(id)]->ApplyLayoutChain();
    const glm::vec3 row = allRectSelection[size_t(id)]->transform->position();
    // The cursor keeps its own depth.
    cursor->transform->SetPosition(glm::vec3(row.x, row.y, p.z));
  }
  VehicleOne* v = VehicleListSorted[size_t(id)].get();
  CurrentVehicle = v;
  CurrentVehiclePosUi = id;
  if (!v) return;
  // A locked vehicle is still parked on the spot as a preview; the lock only decides what
  // confirming takes.
  EvaluateUnlock(v, id);
  CreateNewVehicle(v->GetID());
  CameraSetNewTarget();
}

// Replaces the vehicle parked on the spot. It serves the preview as well as the final choice, and
// does nothing when that vehicle already stands there.
void SelectionUI::CreateNewVehicle(int ID) {
  SpawnOne* spot = CurrentSpawn.get();
  VehicleManager* reg = Config::MyVehicleManager.get();
  if (!spot || !reg) return;
  if (CurrentVehiclePhysics && ID == CurrentVehiclePhysics->Id) return;
  // The old vehicle is removed and its reference cleared before the new one is created on the same
  // spot.
  if (ke::GameObject* old = spot->CurrentVehicle.get()) ke::Object::Destroy(old);
  spot->CurrentVehicle = nullptr;
  spot->CreateNewVehicle(reg->GetVehicleFromID(ID));
  VehiclePhysics* model = SpawnOne::ModelOf(spot->CurrentVehicle.get());
  CurrentVehiclePhysics = model;
  Character* officer = Config::MyCharacter.get();
  // The officer's current object belonged to the vehicle just replaced, so he is pointed at the
  // new one's; showSelection reads this reference to find the spot next time.
  if (model && model->goCharacterInterractiveCar && officer && officer->interaction)
    officer->interaction->currentInteractiveObject =
        model->goCharacterInterractiveCar->GetComponentInChildren<InteractiveObject>(true);
}

// Puts the right vehicle on the spot before the dialog is told to hide. CreateNewVehicle returns
// early if that vehicle is already parked, so confirming an unlocked preview rebuilds nothing.
void SelectionUI::OnClickGo(bool GO) {
  VehicleManager* reg = Config::MyVehicleManager.get();
  if (!GO) {
    const auto* all = reg ? reg->GetAllVehicle(int(VehcileType)) : nullptr;
    if (all && !all->empty() && (*all)[0]) CreateNewVehicle((*all)[0]->GetID());
  } else if (CurrentVehicle.get() != CurrentVehicleValid.get() && CurrentVehicleValid) {
    CreateNewVehicle(CurrentVehicleValid->GetID());
  }
  CharacterCannotControl = GO;
  if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->HideSelection(GO);
}

// The amount is rounded down to whole coins, so 12.7 shows as 12.
void SelectionUI::RefreshUICoins(float c) {
  if (ke::Text* t = txtStarMenu.get())
    t->text = std::to_string(Config::STARS) + " / " + std::to_string(Config::NbStars);
  if (ke::Text* t = txtCashMenu.get()) t->text = Utils::FormatSpaceNumber(int64_t(std::floor(c)));
}

// The strings are separate from the member names, so renaming a member does not change its
// registered name. State rebuilt on opening, such as CurrentSpawn and VehicleListSorted, is not
// registered.
void SelectionUI::Reflect() {
  ke::Registry::Class<SelectionUI, ke::Component>("SelectionUI")
      .Field("SelectionIsMission", &SelectionUI::SelectionIsMission)
      .Field("Step", &SelectionUI::Step)
      .Field("distanceCam", &SelectionUI::distanceCam)
      .Field("myCamera", &SelectionUI::myCamera)
      .Field("ScrollContent", &SelectionUI::ScrollContent)
      .Field("ScrollContentSize", &SelectionUI::ScrollContentSize)
      .Field("VehicleSelectionPrefab", &SelectionUI::VehicleSelectionPrefab)
      .Field("SelectSprite", &SelectionUI::SelectSprite)
      .Field("UnlockPannel", &SelectionUI::UnlockPannel)
      .Field("UnlockLineKey", &SelectionUI::UnlockLineKey)
      .Field("UnlockLineValue", &SelectionUI::UnlockLineValue)
      .Field("UnlockImg", &SelectionUI::UnlockImg)
      .Field("imgStar", &SelectionUI::imgStar)
      .Field("imgCash", &SelectionUI::imgCash)
      .Field("imgAds", &SelectionUI::imgAds)
      .Field("imgTime", &SelectionUI::imgTime)
      .Field("txtCashMenu", &SelectionUI::txtCashMenu)
      .Field("txtStarMenu", &SelectionUI::txtStarMenu)
      .Field("txtGoMission", &SelectionUI::txtGoMission)
      .Field("rotateView", &SelectionUI::rotateView)
      .Field("minAngle", &SelectionUI::minAngle)
      .Field("TOUCH_SCALE_FACTOR", &SelectionUI::TOUCH_SCALE_FACTOR)
      .Field("SpeedCamMove", &SelectionUI::SpeedCamMove)
      .Method("showSelection", &SelectionUI::showSelection)
      .Method("RefreshList", &SelectionUI::RefreshList)
      .Method("OnClickGo", &SelectionUI::OnClickGo)
      .Method("CreateNewVehicle", &SelectionUI::CreateNewVehicle)
      .Method("CameraSetNewTarget", &SelectionUI::CameraSetNewTarget)
      .Method("RefreshUICoins", &SelectionUI::RefreshUICoins)
      .Method("SetCursorSelection", &SelectionUI::SetCursorSelection);
}

}  // namespace kv
