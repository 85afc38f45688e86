// ControlManager: the switch of control between the officer and the four
// vehicle kinds, and the class's registration.
#include "engine/reflect/Registry.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/ManageQuality.h"
#include "game/core/MissionLinks.h"
#include "game/missions/OnePoliceMission.h"
#include "game/missions/PoliceMissionManager.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/player/CtrlButton.h"
#include "game/player/CtrlButtonCamera.h"
#include "game/player/CtrlCenterPad.h"
#include "game/player/CtrlPadCarX.h"
#include "game/player/CtrlPadCarY.h"
#include "game/player/CtrlPadXY.h"
#include "game/player/CtrlSteerWheel.h"
#include "game/player/CtrlThrottle.h"
#include "game/player/CtrlThrottleXY.h"
#include "game/vehicles/ToolSpeed.h"
#include "game/player/InputClavier.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/SelectionUI.h"
#include "game/vehicles/AircraftPhysics.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

using PC = Config::PlayerControlEnum;

namespace {

// An unset reference is skipped, so a scene that wires only some of the objects still switches the
// rest.
void Show(const ke::Ref<ke::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// A true result also proves that Config::MyMissionPolice is set, which lets ChangeControl call
// through it without a test of its own.
bool PoliceCallRunning() {
  PoliceMissionManager* police = Config::MyMissionPolice.get();
  return police && police->CurrentMission;
}

// The lights instrument mirrors the new vehicle's lights (waits for ToolLights).
void MirrorLights(const ke::Ref<ke::GameObject>& lightsTool) {
  MissionLinks::CallComponent(lightsTool.get(), "ToolLights", "SetCurrentState");
}

// Gives null both for an unset reference and for an object without the component, so callers have
// one pointer to test.
template <class T>
T* ButtonOn(const ke::Ref<ke::GameObject>& go) {
  return go ? go->GetComponent<T>() : nullptr;
}

// The gear button follows an airplane with animated gear; on one with fixed
// gear it takes no taps and shows its disabled image.
void MirrorGears(const ke::Ref<ke::GameObject>& gears, VehiclePhysics* vehicle) {
  CtrlButton* button = ButtonOn<CtrlButton>(gears);
  if (!button) return;
  // The cast gives null for a null vehicle as well as for one that is not an AircraftPhysics; both
  // end in the disabled branch.
  auto* airplane = dynamic_cast<AircraftPhysics*>(vehicle);
  if (airplane && airplane->hasAnimGear) {
    button->SetEnabled(true);
    // With fromPC true this updates onOff and the image without raising OnClick, so copying the
    // gear state does not act as a tap.
    button->SetState(airplane->GearON, true);
  } else {
    button->SetEnabled(false);
    button->SetDesactivateState();
  }
}

// A new vehicle starts on its first viewpoint, silently.
void FirstViewpoint(const ke::Ref<ke::GameObject>& cameraButton) {
  if (CtrlButtonCamera* button = ButtonOn<CtrlButtonCamera>(cameraButton)) button->SetState(0, true);
}

}  // namespace

// TakeControl also refers to ActiveControl by string in its Invoke calls, so renaming that method
// means changing the text there too.
void ControlManager::Reflect() {
  auto c = ke::Registry::Class<ControlManager, ke::Component>("ControlManager");
  c.Field("CanvasAllControl", &ControlManager::CanvasAllControl)
      .Field("CanvasAirplaneControl", &ControlManager::CanvasAirplaneControl)
      .Field("CanvasHeliControl", &ControlManager::CanvasHeliControl)
      .Field("CanvasCharacterControl", &ControlManager::CanvasCharacterControl)
      .Field("CanvasCarControl", &ControlManager::CanvasCarControl)
      .Field("CanvasBoatControl", &ControlManager::CanvasBoatControl)
      .Field("ctrlCenterPad", &ControlManager::ctrlCenterPad)
      .Field("ctrlThrottle", &ControlManager::ctrlThrottle)
      .Field("ctrlPitchRoll", &ControlManager::ctrlPitchRoll)
      .Field("ctrlGears", &ControlManager::ctrlGears)
      .Field("myCtrlCamera", &ControlManager::myCtrlCamera)
      .Field("myEngineTool", &ControlManager::myEngineTool)
      .Field("myLightsTool", &ControlManager::myLightsTool)
      .Field("myDoor", &ControlManager::myDoor)
      .Field("mySeatbelt", &ControlManager::mySeatbelt)
      .Field("myToolspeed", &ControlManager::myToolspeed)
      .Field("goActionAircraft", &ControlManager::goActionAircraft)
      .Field("goActionAircraftBT", &ControlManager::goActionAircraftBT)
      .Field("ctrlThrottleHeli", &ControlManager::ctrlThrottleHeli)
      .Field("ctrlTurnHeli", &ControlManager::ctrlTurnHeli)
      .Field("myToolspeedHeli", &ControlManager::myToolspeedHeli)
      .Field("goCameraBTHeli", &ControlManager::goCameraBTHeli)
      .Field("goActionHeli", &ControlManager::goActionHeli)
      .Field("goActionHeliFire", &ControlManager::goActionHeliFire)
      .Field("goActionHeliWaterBT", &ControlManager::goActionHeliWaterBT)
      .Field("goActionHeliDockerBT", &ControlManager::goActionHeliDockerBT)
      .Field("goActionHeliFireBT", &ControlManager::goActionHeliFireBT)
      .Field("ctrlEngineHeli", &ControlManager::ctrlEngineHeli)
      .Field("myCtrlCameraHeli", &ControlManager::myCtrlCameraHeli)
      .Field("ctrlJoystickChar", &ControlManager::ctrlJoystickChar)
      .Field("goParagliderBTChar", &ControlManager::goParagliderBTChar)
      .Field("goJumpBTChar", &ControlManager::goJumpBTChar)
      .Field("ctrlTurnBTCar", &ControlManager::ctrlTurnBTCar)
      .Field("ctrlTurnWheelCar", &ControlManager::ctrlTurnWheelCar)
      .Field("ctrlGazCar", &ControlManager::ctrlGazCar)
      .Field("patronCar", &ControlManager::patronCar)
      .Field("goNosButton", &ControlManager::goNosButton)
      .Field("imgNosCar", &ControlManager::imgNosCar)
      .Field("myDamageCarUI", &ControlManager::myDamageCarUI)
      .Field("goSirenBT", &ControlManager::goSirenBT)
      .Field("ctrlTurnBoat", &ControlManager::ctrlTurnBoat)
      .Field("ctrlGazBoat", &ControlManager::ctrlGazBoat)
      .Field("patronBoat", &ControlManager::patronBoat)
      .Field("TutoStart", &ControlManager::TutoStart)
      .Field("TutoGaz", &ControlManager::TutoGaz)
      .Field("TutoGazLand", &ControlManager::TutoGazLand)
      .Field("TutoPad", &ControlManager::TutoPad)
      .Field("TutoBrake", &ControlManager::TutoBrake)
      .Field("TutoGPS", &ControlManager::TutoGPS)
      .Field("TutoGears", &ControlManager::TutoGears)
      .Field("TutoStartHeli", &ControlManager::TutoStartHeli)
      .Field("TutoActionHeli", &ControlManager::TutoActionHeli)
      .Field("TutoActionHeliFire", &ControlManager::TutoActionHeliFire)
      .Field("TutoGazHeli", &ControlManager::TutoGazHeli)
      .Field("TutoPadHeli", &ControlManager::TutoPadHeli)
      .Field("TutoParaglider", &ControlManager::TutoParaglider)
      .Field("TutoCarGaz", &ControlManager::TutoCarGaz)
      .Field("TutoAboveFire", &ControlManager::TutoAboveFire)
      .Field("TutoFillWater", &ControlManager::TutoFillWater)
      .Field("TutoGetOut", &ControlManager::TutoGetOut)
      .Field("TutoJumpOut", &ControlManager::TutoJumpOut)
      .Field("TutoBasejump", &ControlManager::TutoBasejump)
      .Field("TutoDropWaterAircraft", &ControlManager::TutoDropWaterAircraft)
      .Field("TutoRank", &ControlManager::TutoRank)
      .Field("TutoClickMain1", &ControlManager::TutoClickMain1)
      .Field("TutoClickMain2", &ControlManager::TutoClickMain2)
      .Field("TutoClickMain3", &ControlManager::TutoClickMain3)
      .Field("TutoNextMission", &ControlManager::TutoNextMission)
      .Field("TutoMissionLabel1", &ControlManager::TutoMissionLabel1)
      .Field("MyParaglider", &ControlManager::MyParaglider);
  c.Method("ActiveControl", &ControlManager::ActiveControl)
      .Method("SetPad", &ControlManager::SetPad)
      .Method("SetLeftMode", &ControlManager::SetLeftMode)
      .Method("SetActionAircraftBT", &ControlManager::SetActionAircraftBT)
      .Method("SetActionHeliBT", &ControlManager::SetActionHeliBT)
      .Method("ResetPlayerInput", &ControlManager::ResetPlayerInput)
      .Method("SoftResetPlayerInput", &ControlManager::SoftResetPlayerInput)
      .Method("ResetPlayerInputAfterLoadingMission", &ControlManager::ResetPlayerInputAfterLoadingMission)
      .Method("HideTuto", &ControlManager::HideTuto)
      .Method("SetVehicleType", &ControlManager::SetVehicleType)
      .Method("OnClickSetSpeed", &ControlManager::OnClickSetSpeed)
      .Method("OnBackKey", &ControlManager::OnBackKey);
}

// Returns the address of the member, not a copy, so KeepOnePerKind can clear the slot through it.
// Character and None have no slot and give null, which callers must test.
ke::Ref<VehiclePhysics>* ControlManager::SlotOf(PC kind) {
  switch (kind) {
    case PC::Car:
      return &MyCar;
    case PC::Airplane:
      return &MyAircraft;
    case PC::Helicopter:
      return &MyHeli;
    case PC::Boat:
      return &MyBoat;
    default:
      return nullptr;
  }
}

// Runs before TakeControl, which then has to show just the canvas of the new kind; for None it
// shows nothing.
void ControlManager::HideAllControlSets() {
  Show(CanvasAirplaneControl, false);
  Show(CanvasHeliControl, false);
  Show(CanvasCharacterControl, false);
  Show(CanvasCarControl, false);
  Show(CanvasBoatControl, false);
  Show(CanvasAllControl, false);
}

void ControlManager::SetWaterTrigger(bool on) {
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) maps->SetWaterTrigger(on);
}

void ControlManager::SetWaterRiverOffsetY(float y) {
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) maps->SetWaterRiverOffsetY(y);
}

// Going from Car to Airplane, for example, MyCar gets InputChangeControl(false), an airplane still
// held in MyAircraft is destroyed unless it is the one being boarded, and the new one is stored
// and gets InputChangeControl(true). The camera is told last, when the vehicle references are up
// to date.
void ControlManager::ChangeControl(PC NewControl, bool init, VehiclePhysics* newVehicle) {
  // Compares kinds, not vehicles: a second call with Car while Car is active returns here even if
  // newVehicle differs. init forces the whole sequence to run.
  if (!init && NewControl == Config::PlayerControl) return;
  // Saved before the overwrite, because ReleaseControl and TakeControl need the kind being left,
  // while TakeControl reads the new one from Config.
  const PC old = Config::PlayerControl;
  Config::PlayerControl = NewControl;
  HideAllControlSets();
  if (ManageQuality* quality = Config::MyQuality.get()) quality->SetFTSParameters(NewControl);
  // Defaults for each switch, which TakeControl then overrides by kind: Airplane and Helicopter
  // turn the trigger off and keep offset 0, Car sets -1, Character and Boat set -0.2. Without this
  // reset, an airplane boarded by the officer would keep his -0.2.
  SetWaterTrigger(true);
  SetWaterRiverOffsetY(0.0f);

  if (newVehicle) {
    // The comparison has to come before MyLastVehicle is overwritten below. Since walking leaves
    // MyLastVehicle alone, getting out of car A and back into A keeps a running police call, while
    // getting into B refuses it.
    if (newVehicle != MyLastVehicle.get() && PoliceCallRunning()) Config::MyMissionPolice->OnClickRefuseMission();
    MyVehicle = newVehicle;
    MyLastVehicle = newVehicle;
    if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) maps->VehicleDistanceSinceGetIn = 0.0f;
  } else {
    MyVehicle = nullptr;
  }

  // The order of these three calls matters. TakeControl overwrites the slot of the new kind, so
  // with init and an unchanged kind the old vehicle must be released and removed while the slot
  // still points to it.
  ReleaseControl(old);
  KeepOnePerKind(NewControl, newVehicle);
  TakeControl(old, newVehicle);

  if (CameraMove* cam = Config::MyCamera.get()) cam->ChangeFocusCam(NewControl, init);
}

// The officer is reached through Config, a vehicle through its slot. A released vehicle stays in
// that slot until KeepOnePerKind or TakeControl replaces it; None has no slot and releases
// nothing.
void ControlManager::ReleaseControl(PC old) {
  if (old == PC::Character) {
    if (Character* officer = Config::MyCharacter.get()) officer->InputChangeControl(false);
    return;
  }
  if (ke::Ref<VehiclePhysics>* slot = SlotOf(old))
    if (VehiclePhysics* last = slot->get()) last->InputChangeControl(false);
}

// With car A parked in MyCar, boarding car B destroys A's root object and empties the slot, which
// TakeControl fills with B. Boarding A again finds previous equal to newVehicle and changes
// nothing. A null newVehicle with a vehicle kind also removes the one held.
void ControlManager::KeepOnePerKind(PC kind, VehiclePhysics* newVehicle) {
  ke::Ref<VehiclePhysics>* slot = SlotOf(kind);
  if (!slot) return;
  VehiclePhysics* previous = slot->get();
  if (!previous || previous == newVehicle) return;
  ke::GameObject* root = previous->VehicleRoot();
  // A root already waiting for destruction is not destroyed twice, but the slot is cleared either
  // way.
  if (root && !root->IsDestroyPending()) ke::Object::Destroy(root);
  *slot = nullptr;
}

// Relies on ChangeControl having set Config::PlayerControl and hidden the canvases. Each vehicle
// case stores newVehicle in its slot, shows its canvas, calls ActiveControl and then switches the
// vehicle's input on; a null newVehicle leaves the slot empty and skips that last step.
void ControlManager::TakeControl(PC old, VehiclePhysics* newVehicle) {
  switch (Config::PlayerControl) {
    case PC::Car:
      MyCar = newVehicle;
      SetLeftMode();
      Show(CanvasCarControl, true);
      Show(goNosButton, true);
      ActiveControl();
      if (newVehicle) newVehicle->InputChangeControl(true);
      MirrorLights(myLightsTool);
      SetWaterRiverOffsetY(-1.0f);
      break;
    case PC::Character: {
      Show(CanvasCharacterControl, true);
      if (Character* officer = Config::MyCharacter.get()) officer->InputChangeControl(true);
      // Out of a car the controls wait for the door animation; out of the
      // others a moment; while the officer walks to a chosen vehicle, not at all.
      if (old == PC::Car) {
        Invoke("ActiveControl", 1.9f);
      } else {
        // Without a dialog manager or chooser the flag counts as false, so the controls come back
        // after 0.3 s.
        ManageDialog* dialogs = Config::MyManageDialog.get();
        SelectionUI* chooser = dialogs ? dialogs->mySelection.get() : nullptr;
        const bool walkingToVehicle = chooser && chooser->CharacterCannotControl;
        // Read first, then cleared: the flag holds the controls back for one switch and does not
        // carry over to the next.
        if (chooser) chooser->CharacterCannotControl = false;
        if (!walkingToVehicle) Invoke("ActiveControl", 0.3f);
      }
      SetWaterRiverOffsetY(-0.2f);
      break;
    }
    case PC::Airplane:
      MyAircraft = newVehicle;
      Show(CanvasAirplaneControl, true);
      ActiveControl();
      if (newVehicle) newVehicle->InputChangeControl(true);
      MirrorGears(ctrlGears, newVehicle);
      MirrorLights(myLightsTool);
      FirstViewpoint(myCtrlCamera);
      SetActionAircraftBT(false);
      SetWaterTrigger(false);
      break;
    case PC::Helicopter:
      MyHeli = newVehicle;
      Show(CanvasHeliControl, true);
      ActiveControl();
      if (newVehicle) newVehicle->InputChangeControl(true);
      MirrorLights(myLightsTool);
      FirstViewpoint(myCtrlCameraHeli);
      // Shows the engine button as off; fromPC true raises no OnClick, so no handler takes this
      // for a tap.
      if (CtrlButton* engine = ButtonOn<CtrlButton>(ctrlEngineHeli)) engine->SetState(false, true);
      SetActionHeliBT(0);
      SetWaterTrigger(false);
      break;
    case PC::Boat:
      MyBoat = newVehicle;
      Show(CanvasBoatControl, true);
      ActiveControl();
      if (newVehicle) newVehicle->InputChangeControl(true);
      SetWaterRiverOffsetY(-0.2f);
      break;
    case PC::None:
      break;
  }
}

}  // namespace kv
