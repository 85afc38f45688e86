/*
 * Runs the play scene's controls: it registers itself in Config::MyControl, shows the widgets that
 * suit the pad setting, polls the input mapper and the back key, and resets input for the kind in
 * Config::PlayerControl. Config::Step decides what the back key and an application pause lead to.
 * The vehicle references are shared state: the resets read them, SetVehicleType fills the one for
 * the vehicle's kind, and CreateNewVehicle consults them so as not to remove the vehicle being
 * driven. Start has to fetch the mapper before it calls SetPad, which reaches the gyro through it.
 */
#include "game/player/ControlManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "game/core/Fps.h"
#include "game/core/MissionOne.h"
#include "game/player/CarUIPatron.h"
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
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehicleOne.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

using PC = Config::PlayerControlEnum;

namespace {

// A reference that is not set is skipped, so callers can list widgets without testing each one.
void Show(const ke::Ref<ke::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
template <class W>
void ShowWidget(const ke::Ref<W>& w, bool on) {
  if (w && w->gameObject) w->gameObject->SetActive(on);
}

}  // namespace

void ControlManager::Awake() {
  Config::MyControl = this;
  // Config outlives the scene, so a flag left over from the previous one is cleared here.
  Config::PauseBecauseInterstitial = false;
  if (!Config::muteAll) ke::AudioListener::pause = false;
}

void ControlManager::OnDestroy() {
  // Clears only its own entry: another hub may have registered before this one is destroyed, and
  // must stay reachable.
  if (Config::MyControl.get() == this) Config::MyControl = nullptr;
}

VehiclePhysics* ControlManager::ControlledVehicle() {
  ControlManager* hub = Config::MyControl.get();
  return hub ? hub->MyVehicle.get() : nullptr;
}

void ControlManager::ClearControlledVehicles() {
  MyAircraft = nullptr;
  MyCar = nullptr;
  MyHeli = nullptr;
  MyVehicle = nullptr;
}

void ControlManager::Start() {
  inClavier = GetComponent<InputClavier>();
  if (inClavier) inClavier->StartMe();
  SetPad();
  // OnBackKey has no case for 5, so from here the back key goes to OnCickPauseBT.
  Config::Step = 5;
}

void ControlManager::Update() {
  if (InputClavier* mapper = inClavier.get()) mapper->UpdateMe();
  if (ke::Input::GetKeyDown(ke::KeyCode::Escape)) OnBackKey();
}

// The current step selects which screen the key closes. Steps without a case, 3 among them, go to
// OnCickPauseBT, and without a dialog manager only step 33 still has an effect.
void ControlManager::OnBackKey() {
  ManageDialog* dialogs = Config::MyManageDialog.get();
  switch (Config::Step) {
    case 8:
      if (LoadingMissionGui* briefing = dialogs ? dialogs->myLoadingGui.get() : nullptr) briefing->onClickAbort();
      break;
    case 33: {
      ke::GameObject* watchdog = ke::GameObject::Find("Fps");
      if (Fps* fps = watchdog ? watchdog->GetComponent<Fps>() : nullptr) fps->HideCheckFpsDialog();
      break;
    }
    case 4:
      if (dialogs) dialogs->OnCickShopBT(false);
      break;
    case 44:
      if (dialogs) dialogs->OnCickRankBT(false);
      break;
    case 12:
      if (dialogs) dialogs->HideSelection(false);
      break;
    default:
      if (dialogs) dialogs->OnCickPauseBT();
      break;
  }
}

void ControlManager::OnApplicationPause(bool paused) {
  const int step = Config::Step;
  // In these steps a screen is already open over the game, so losing focus must not call the pause
  // button as well.
  const bool overlayStep = step == 3 || step == 4 || step == 33 || step == 44;
  if (paused && !overlayStep && !Config::PauseBecauseInterstitial) {
    if (ManageDialog* dialogs = Config::MyManageDialog.get()) dialogs->OnCickPauseBT();
  } else if (step == 3) {
    // Returning to the pause menu: the system may have resumed the audio.
    ke::AudioListener::pause = true;
  }
  // Cleared on every call, pausing or resuming, so one interstitial suppresses the pause dialog
  // only once.
  Config::PauseBecauseInterstitial = false;
}

int ControlManager::EffectivePadMode() {
  const int mode = Config::PadMode;
  return (mode == 0 || mode == 2) ? mode : 1;
}

void ControlManager::ActiveControl() {
  // Pending timed calls are dropped first, so none of them fires after the controls are back.
  CancelInvoke();
  Show(CanvasAllControl, true);
}

// Each case sets all four steering widgets, so a change from any mode to another leaves none
// behind. Tilt needs none of them and resets the gyro's roll instead.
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
  if (CarUIPatron* patron = patronCar ? patronCar->GetComponent<CarUIPatron>() : nullptr)
    patron->SetLeftMode(Config::leftHand);
}

// The gears and the action button are shown in turn, never both by this call.
void ControlManager::SetActionAircraftBT(bool on) {
  Show(goActionAircraft, on);
  Show(ctrlGears, !on);
}

// Hides the three groups first, so each type starts from the same state and an unlisted type
// leaves them all hidden. Types 1 and 2 share goActionHeli and differ in the button inside: type 2
// shows the water one and hides the docker one.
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

// Cars and boats are reached through the reference for their kind, while both aircraft kinds go
// through MyVehicle and are stopped with StopAll.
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

// Acts only for a boat or a car; for the other kinds it does nothing.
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

// Removes the vehicles around the parking spot, then places the new one there. Returns null before
// touching anything if the spot, its transform or the vehicle is missing.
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
    // With no slot for the current kind, controlled is null and no vehicle is spared.
    if (controlled && controlled->get() == model) continue;
    // The officer may still be parented to the seat of the car being removed.
    if (model == MyCar.get() && Config::MyCharacterGO) Config::MyCharacterGO->transform->SetParent(nullptr, true);
    ke::GameObject* root = model->VehicleRoot();
    // Several bodies can belong to one vehicle and lead to the same root, so a root already marked
    // for destruction is not destroyed again.
    if (root && !root->IsDestroyPending()) ke::Object::Destroy(root);
  }
  ke::GameObject* created = SpawnOne::PlaceVehicle(*spawn, *vehicle);
  // Only a mission that is offered right now rides with the vehicle.
  VehiclePhysics* model = SpawnOne::ModelOf(created);
  // A spot without a mission leaves CurrentMission as PlaceVehicle set it.
  if (model && spawn->myMission && !spawn->myMission->isAvailable) model->CurrentMission = nullptr;
  return created;
}

// Files the controlled vehicle under its kind by Id: below 100 aircraft, 100 to 199 car, 200 to
// 299 helicopter, from 300 boat. An Id of 150 goes to MyCar, and the other three references keep
// their values.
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
