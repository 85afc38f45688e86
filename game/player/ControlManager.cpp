#include "game/player/ControlManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "game/core/MissionLinks.h"
#include "game/core/MissionOne.h"
#include "game/player/Character.h"
#include "game/player/CtrlCenterPad.h"
#include "game/player/CtrlPadCarX.h"
#include "game/player/CtrlPadCarY.h"
#include "game/player/CtrlPadXY.h"
#include "game/player/CtrlSteerWheel.h"
#include "game/player/CtrlThrottle.h"
#include "game/player/CtrlThrottleXY.h"
#include "game/player/InputClavier.h"
#include "game/player/InputGyro.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehicleOne.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

using PC = Config::PlayerControlEnum;

namespace {

void Show(const ke::Ref<ke::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
// The first component of that class in any loaded scene, inactive objects
// included (the briefing's panel is still hidden during its first 0.8 s).
ke::Component* FindByClass(const std::string& className) {
  ke::Component* found = nullptr;
  ke::Engine::Get().ForEachScene([&](ke::Scene& s) {
    if (found) return;
    for (ke::GameObject* go : s.AllObjects(true))
      if (ke::Component* c = go->GetComponent(className)) {
        found = c;
        return;
      }
  });
  return found;
}

template <class W>
void ShowWidget(const ke::Ref<W>& w, bool on) {
  if (w && w->gameObject) w->gameObject->SetActive(on);
}

}  // namespace

void ControlManager::Awake() {
  Config::MyControl = this;
  // The map controller and the mission flow reach control switching through these.
  ke::Ref<ControlManager> self = this;
  MissionLinks::ChangeControl = [self](PC kind, bool init, VehiclePhysics* vehicle) {
    if (self) self->ChangeControl(kind, init, vehicle);
  };
  MissionLinks::ControlledVehicle = [self]() -> VehiclePhysics* { return self ? self->MyVehicle.get() : nullptr; };
  MissionLinks::ClearControlledVehicles = [self]() {
    if (!self) return;
    self->MyAircraft = nullptr;
    self->MyCar = nullptr;
    self->MyHeli = nullptr;
    self->MyVehicle = nullptr;
  };
  Config::PauseBecauseInterstitial = false;
  if (!Config::muteAll) ke::AudioListener::pause = false;
}

void ControlManager::OnDestroy() {
  if (Config::MyControl.get() != this) return;
  Config::MyControl = nullptr;
  MissionLinks::ChangeControl = nullptr;
  MissionLinks::ControlledVehicle = nullptr;
  MissionLinks::ClearControlledVehicles = nullptr;
}

void ControlManager::Start() {
  inClavier = GetComponent<InputClavier>();
  if (inClavier) inClavier->StartMe();
  SetPad();
  Config::Step = 5;
}

void ControlManager::Update() {
  if (InputClavier* mapper = inClavier.get()) mapper->UpdateMe();
  if (ke::Input::GetKeyDown(ke::KeyCode::Escape)) OnBackKey();
}

void ControlManager::OnBackKey() {
  const auto& dialogs = Config::MyManageDialog;
  switch (Config::Step) {
    case 8:
      MissionLinks::CallOn(FindByClass("LoadingMissionGui"), "onClickAbort");
      break;
    case 33:
      MissionLinks::CallComponent(ke::GameObject::Find("Fps"), "Fps", "HideCheckFpsDialog");
      break;
    case 4:
      MissionLinks::Call(dialogs, "OnCickShopBT", false);
      break;
    case 44:
      MissionLinks::Call(dialogs, "OnCickRankBT", false);
      break;
    case 12:
      MissionLinks::Call(dialogs, "HideSelection", false);
      break;
    default:
      MissionLinks::Call(dialogs, "OnCickPauseBT");
      break;
  }
}

void ControlManager::OnApplicationPause(bool paused) {
  const int step = Config::Step;
  const bool overlayStep = step == 3 || step == 4 || step == 33 || step == 44;
  if (paused && !overlayStep && !Config::PauseBecauseInterstitial) {
    MissionLinks::Call(Config::MyManageDialog, "OnCickPauseBT");
  } else if (step == 3) {
    // Returning to the pause menu: the system may have resumed the audio.
    ke::AudioListener::pause = true;
  }
  Config::PauseBecauseInterstitial = false;
}

int ControlManager::EffectivePadMode() {
  const int mode = Config::PadMode;
  return (mode == 0 || mode == 2) ? mode : 1;
}

void ControlManager::ActiveControl() {
  CancelInvoke();
  Show(CanvasAllControl, true);
}

void ControlManager::SetPad() {
  switch (EffectivePadMode()) {
    case 0:
      ShowWidget(ctrlPitchRoll, false);
      ShowWidget(ctrlTurnHeli, false);
      ShowWidget(ctrlTurnBTCar, false);
      ShowWidget(ctrlTurnWheelCar, false);
      if (inClavier && inClavier->inGyro) inClavier->inGyro->ResetRoll();
      break;
    case 2:
      ShowWidget(ctrlPitchRoll, true);
      ShowWidget(ctrlTurnHeli, true);
      ShowWidget(ctrlTurnBTCar, false);
      ShowWidget(ctrlTurnWheelCar, true);
      break;
    default:
      ShowWidget(ctrlPitchRoll, true);
      ShowWidget(ctrlTurnHeli, true);
      ShowWidget(ctrlTurnBTCar, true);
      ShowWidget(ctrlTurnWheelCar, false);
      break;
  }
}

void ControlManager::SetLeftMode() {
  MissionLinks::CallComponent(patronCar.get(), "CarUIPatron", "SetLeftMode", Config::leftHand);
}

void ControlManager::SetActionAircraftBT(bool on) {
  Show(goActionAircraft, on);
  Show(ctrlGears, !on);
}

void ControlManager::SetActionHeliBT(int type) {
  Show(goCameraBTHeli, false);
  Show(goActionHeli, false);
  Show(goActionHeliFire, false);
  switch (type) {
    case 0:
      Show(goCameraBTHeli, true);
      break;
    case 1:
    case 2:
      Show(goActionHeli, true);
      Show(goActionHeliDockerBT, type == 1);
      Show(goActionHeliWaterBT, type == 2);
      break;
    case 3:
      Show(goCameraBTHeli, true);
      Show(goActionHeliFire, true);
      break;
    default:
      break;
  }
}

void ControlManager::ResetPlayerInput() {
  switch (Config::PlayerControl) {
    case PC::Character:
      if (Character* officer = Config::MyCharacter.get()) officer->InputReset();
      break;
    case PC::Boat:
      if (MyBoat) MyBoat->InputReset();
      break;
    case PC::Car:
      if (MyCar) MyCar->InputReset();
      break;
    case PC::Airplane:
    case PC::Helicopter:
      if (MyVehicle) MyVehicle->StopAll();
      break;
    case PC::None:
      break;
  }
}

void ControlManager::SoftResetPlayerInput() {
  // The helicopter's soft reset zeroes its four control forces and both storm offsets.
  if (Config::PlayerControl == PC::Helicopter && MyHeli) MyHeli->InputResetSoft();
  if (Config::PlayerControl == PC::Airplane && MyAircraft) MyAircraft->InputResetSoft();
}

void ControlManager::ResetPlayerInputAfterLoadingMission() {
  if (Config::PlayerControl == PC::Boat && MyBoat) MyBoat->StartAfterLoadingMission();
  if (Config::PlayerControl == PC::Car && MyCar) MyCar->StartAfterLoadingMission();
}

void ControlManager::HideTuto() {
  // The three main-menu click hints stay.
  for (ke::Ref<ke::GameObject>* hint :
       {&TutoStart,     &TutoGaz,        &TutoGazLand,          &TutoPad,           &TutoBrake,
        &TutoGPS,       &TutoRank,       &TutoNextMission,      &TutoMissionLabel1, &TutoGears,
        &TutoStartHeli, &TutoGazHeli,    &TutoPadHeli,          &TutoActionHeli,    &TutoActionHeliFire,
        &TutoCarGaz,    &TutoParaglider, &TutoAboveFire,        &TutoFillWater,     &TutoGetOut,
        &TutoJumpOut,   &TutoBasejump,   &TutoDropWaterAircraft})
    Show(*hint, false);
}

ke::GameObject* ControlManager::CreateNewVehicle(SpawnOne* spawn, VehicleOne* vehicle) {
  if (!spawn || !vehicle || !spawn->transform) return nullptr;
  // Clear the spot; the vehicle the player sits in is spared. Destruction is
  // deferred, so a model whose code is on the stack stays valid this frame.
  ke::Ref<VehiclePhysics>* controlled = SlotOf(Config::PlayerControl);
  const std::vector<ke::Collider*> near = ke::Physics::OverlapSphere(spawn->transform->position(), kSpawnClearRadius);
  for (ke::Rigidbody* body : ke::Physics::AttachedBodies(near)) {
    if (!body || !body->gameObject) continue;
    VehiclePhysics* model = body->gameObject->GetComponent<VehiclePhysics>();
    if (!model) continue;
    if (controlled && controlled->get() == model) continue;
    // The officer may still be parented to the seat of the car being removed.
    if (model == MyCar.get() && Config::MyCharacterGO) Config::MyCharacterGO->transform->SetParent(nullptr, true);
    ke::GameObject* root = model->VehicleRoot();
    if (root && !root->IsDestroyPending()) ke::Object::Destroy(root);
  }
  ke::GameObject* created = SpawnOne::PlaceVehicle(*spawn, *vehicle);
  // Only a mission that is offered right now rides with the vehicle.
  VehiclePhysics* model = SpawnOne::ModelOf(created);
  if (model && spawn->myMission && !spawn->myMission->isAvailable) model->CurrentMission = nullptr;
  return created;
}

void ControlManager::SetVehicleType() {
  VehiclePhysics* v = MyVehicle.get();
  if (!v) return;
  // The id ranges of the four kinds never overlap.
  if (v->Id < 100)
    MyAircraft = v;
  else if (v->Id < 200)
    MyCar = v;
  else if (v->Id < 300)
    MyHeli = v;
  else
    MyBoat = v;
}

void ControlManager::OnClickSetSpeed(float s) {
  if (MyVehicle) MyVehicle->SetMaxSpeed(s);
}

}  // namespace kv
