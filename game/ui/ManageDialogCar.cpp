// The get-in / get-out panel of the panel manager: button statuses, the
// get-in choices for the object in reach, the vehicle chooser, getting out,
// jumping out of an aircraft and the free-roam coin pay-out.
//
// The pay-out is taken from the ride at the moment of getting out: the
// distance moves into pendingFreeflightDistance and the counter goes back to
// -1 at once, so a new ride started inside the 1 s before the pay-out counts
// from 0 on its own and the ride just ended still gets its coins.
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionLinks.h"
#include "game/core/MissionOne.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/player/InteractionAirplane.h"
#include "game/player/InteractionBasejump.h"
#include "game/player/InteractionBoat.h"
#include "game/player/InteractionCar.h"
#include "game/player/InteractionHelicopter.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/PlayerState.h"
#include "game/ui/SelectionUI.h"
#include "game/ui/ToastManager.h"
#include "game/vehicles/AircraftPhysics.h"
#include "game/vehicles/HelicopterPhysics.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

using PC = Config::PlayerControlEnum;

namespace {

// A panel the scene leaves unset is skipped, so the calls below need no checks of their own.
void Show(const ke::Ref<ke::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Casting a null pointer gives null, so an empty reach matches no class. A class derived from T
// matches as well as T itself.
template <class T>
bool IsClass(ke::Component* c) {
  return dynamic_cast<T*>(c) != nullptr;
}

void ShowTouchControls(bool on) {
  if (ControlManager* c = Config::MyControl.get()) Show(c->CanvasAllControl, on);
}

void OfficerInteraction(bool go) {
  if (Character* officer = Config::MyCharacter.get()) officer->InputInteraction(go);
}

}  // namespace

// Works only on a change of status: a repeated call returns before touching any panel. Code that
// has switched these panels some other way must call ResetStatusInterractCar first, or the same
// status will not be applied again.
void ManageDialog::GetInOutCarUI(int status) {
  if (status == currentStatusInterrractCar) return;
  currentStatusInterrractCar = status;
  Show(GetInCar, false);
  Show(GetOutCar, false);
  Show(TimeClock, false);
  Show(GetJumpOutCar, false);
  ControlManager* control = Config::MyControl.get();
  // An officer on the ground gets his jump button back first; status 1 then hides it again, so
  // this line must stay ahead of the switch.
  if (control && PlayerState::OfficerStatus() == PlayerState::kOfficerGround) Show(control->goJumpBTChar, true);
  switch (status) {
    case 0:
      Show(TimeClock, true);
      break;
    case 1:
      Show(GetInCar, true);
      Show(TimeClock, true);
      if (control) Show(control->goJumpBTChar, false);
      break;
    case 2:
      Show(GetOutCar, true);
      break;
    case 3:
      Show(GetJumpOutCar, true);
      break;
    default:
      break;
  }
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  // During a mission the clock replaces whatever button the switch has just shown, so this block
  // has to come last. The status stays stored as asked for, and the end of the mission alone does
  // not bring the button back.
  if (Config::MissionStep != 0 && maps && maps->CurrentMission) {
    Show(GetInCar, false);
    Show(GetOutCar, false);
    Show(GetJumpOutCar, false);
    Show(TimeClock, true);
  }
}

void ManageDialog::GetInCarRefreshUI() {
  ke::Component* obj = PlayerState::OfficerInReach();
  // Nothing in reach (control just came back to the officer): leave the panel.
  if (!obj) return;
  // The caption changes only for these four classes; for a base jump it keeps its last text, as
  // the panel that holds the free choice is hidden then.
  ke::Text* caption = FreeFlight.get();
  if (caption && (IsClass<InteractionAirplane>(obj) || IsClass<InteractionHelicopter>(obj)))
    caption->text = "FREE\nFLIGHT";
  else if (caption && (IsClass<InteractionCar>(obj) || IsClass<InteractionBoat>(obj)))
    caption->text = "FREE\nROAM";

  // A base jump has no vehicle to roam with, so the mission button stands alone and the vehicle
  // lookup below is not reached.
  if (IsClass<InteractionBasejump>(obj)) {
    if (ke::Text* t = GetInCarName.get()) t->text = "Base Jump";
    Show(GetInCarFreeflight, false);
    Show(GetInCarMissionFreeflight, false);
    Show(GetInCarMission, true);
    return;
  }
  VehiclePhysics* v = PlayerState::VehicleOf(obj);
  MissionOne* m = v ? v->CurrentMission.get() : nullptr;
  // While mission_1 is stored as 0 or not stored, the vehicle of mission 1 offers its mission and
  // nothing else, even when detached.
  const bool missionOnly = m && m->Id == 1 && ke::Prefs::GetInt("mission_1", 0) == 0;
  // m can be set only when v is, so reading v->isDetached here needs no check. Exactly one of the
  // three panels ends up shown: a detached vehicle with mission 4, for example, gives false for
  // both flags and so the free-flight panel.
  const bool both = !missionOnly && m && !v->isDetached;
  Show(GetInCarMission, missionOnly);
  Show(GetInCarMissionFreeflight, both);
  Show(GetInCarFreeflight, !missionOnly && !both);
  if (ke::Text* t = GetInCarName.get()) t->text = v ? v->Name : std::string();
}

// Starts from the panel's button and ends in one of four ways: a base jump goes straight to its
// mission, a detached vehicle is entered at once, a scene without a chooser takes the parked
// vehicle, and otherwise the chooser opens.
void ManageDialog::OnClickGoSelection(bool isMission) {
  // An open chooser holds the step at 12, so a second press is ignored until HideSelection puts it
  // back to 5.
  if (Config::Step != 1 && Config::Step != 5) return;
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  // Cleared up front so that an earlier mission choice cannot carry over into a free ride; the
  // mission paths set it again.
  if (maps) maps->isChooseMission = false;
  ke::Component* obj = PlayerState::OfficerInReach();
  if (IsClass<InteractionBasejump>(obj)) {
    if (maps) {
      maps->isChooseMission = true;
      maps->GetInVehicle(PlayerState::MissionOf(obj));
    }
    return;
  }
  VehiclePhysics* v = PlayerState::VehicleOf(obj);
  if (v && v->isDetached) {
    // A counter of 0 starts measuring a free ride, while -1 means no ride is measured, as during a
    // running mission.
    if (maps) maps->FreeflightVehicleDistance = Config::MissionStep != 0 ? -1.0f : 0.0f;
    GoGetInCar();
    return;
  }
  m_selectionIsMission = isMission;
  if (SelectionUI* chooser = mySelection.get()) chooser->SelectionIsMission = isMission;
  Config::Step = 12;
  if (!mySelection) {
    // No chooser in this scene: the parked vehicle is taken as it is.
    HideSelection(true);
    return;
  }
  showSelectionUI(true);
}

void ManageDialog::showSelectionUI(bool yes) {
  if (yes) {
    CameraMove* cam = Config::MyCamera.get();
    if (ke::AudioSource* click = cam ? cam->GetComponent<ke::AudioSource>() : nullptr) click->Play();
  }
  Show(CanvasMenu, yes);
  Show(CanvasIngame, !yes);
  Show(CanvasSelection, yes);
  if (SelectionUI* chooser = mySelection.get()) chooser->showSelection(yes);
}

// Closes the chooser; with GO false the officer stays where he is and neither the mission choice
// nor the distance counter changes.
void ManageDialog::HideSelection(bool GO) {
  Config::Step = 5;
  showSelectionUI(false);
  if (!GO) return;
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  // The chooser's own flag is read at closing time, so its latest value counts rather than the one
  // stored when it opened.
  const bool mission = mySelection ? mySelection->SelectionIsMission : m_selectionIsMission;
  if (maps) {
    if (mission) {
      maps->isChooseMission = true;
      maps->FreeflightVehicleDistance = -1.0f;
    } else {
      maps->FreeflightVehicleDistance = 0.0f;
    }
  }
  GoGetInCar();
}

// The last step of getting in, shared by the chooser and detached vehicles. Callers set the
// mission choice and the distance counter beforehand.
void ManageDialog::GoGetInCar() {
  ShowTouchControls(false);
  GetInOutCarUI(0);
  OfficerInteraction(true);
}

void ManageDialog::OnClickGetOutCar() {
  if (PlayerState::OfficerStatus() == PlayerState::kOfficerDead) return;
  ke::Log::Info("ride ended: the officer got out");
  ShowTouchControls(true);
  VehiclePhysics* v = ControlledVehicle();
  const PC kind = Config::PlayerControl;
  // There is no ground to step onto from a floating airplane or from a boat that is not on Ground,
  // so the officer is respawned instead of let out. A boat that cannot be found counts as being on
  // solid ground.
  const bool offSolidGround = (kind == PC::Airplane && PlayerState::AirplaneOnWater(v)) ||
                              (kind == PC::Boat && v && v->GroundType != Config::GroundEnum::Ground);
  if (offSolidGround) {
    if (ManageMission* flow = Config::myMissionManager.get()) flow->Respawn(false, false, false);
  } else {
    OfficerInteraction(false);
  }
  GetInOutCarUI(0);
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  if (!maps) return;
  // A ride shorter than 1 is not paid, and the idle value -1 fails the same test.
  if (maps->FreeflightVehicleDistance >= 1.0f) {
    // Distances add up: rides of 120 and 30 ended within the same second leave 150, which the
    // first pay-out takes whole while the second finds 0 and returns.
    pendingFreeflightDistance += maps->FreeflightVehicleDistance;
    Invoke("AddFreeFlightCoins", 1.0f);
  }
  maps->FreeflightVehicleDistance = -1.0f;
}

// The craft is told first, then the officer leaves it, then he starts his fall. If the craft is
// not of the expected class its part is skipped and the officer still jumps.
void ManageDialog::OnCLickJumpOutCar() {
  VehiclePhysics* v = ControlledVehicle();
  if (Config::PlayerControl == PC::Airplane) {
    if (auto* airplane = dynamic_cast<AircraftPhysics*>(v)) airplane->JumpOut();
  } else if (Config::PlayerControl == PC::Helicopter) {
    if (auto* heli = dynamic_cast<HelicopterPhysics*>(v)) heli->JumpOut();
  }
  OfficerInteraction(false);
  if (Character* officer = Config::MyCharacter.get()) officer->InputJumpOutFromAir();
  GetInOutCarUI(0);
}

void ManageDialog::AddFreeFlightCoins() {
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  const float distance = pendingFreeflightDistance;
  // Emptied before anything is paid, so one distance cannot be paid twice.
  pendingFreeflightDistance = 0.0f;
  if (distance <= 0.0f) return;
  const int price = maps ? maps->FreeflightCashPrice : 100;
  // Fractions of a coin are dropped: a distance of 2.345 at a price of 100 gives 234.
  const int coins = int(std::floor(distance * float(price)));
  Config::COINS += coins;
  // The new total is stored before the effect is created, so the coins do not depend on the effect
  // or the toast.
  ke::Prefs::SetInt("coins", Config::COINS);
  ke::Prefs::Save();

  ke::GameObject* effect = nullptr;
  if (!goAddCoins.empty() && ke::SceneLoader::TemplateExists(goAddCoins))
    effect = ke::Instantiate(goAddCoins, CanvasIngame ? CanvasIngame->transform : nullptr);
  // The effect needs both its template and its hook; with either missing, the toast is used.
  if (effect && GiveFreeflightCoins) {
    GiveFreeflightCoins(effect, coins, distance);
  } else if (ToastManager* toast = Config::myToast.get()) {
    // Until the pay-out effect has its own component, the toast tells the sum.
    toast->showToast("+" + std::to_string(coins) + " COINS");
  }
  Invoke("RefreshCoinUI", 1.6f);
}

}  // namespace kv
