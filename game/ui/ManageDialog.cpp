// Overlays, shop and rank screen, heads-up refresh and labels of the play
// scene's panel manager. The get-in / get-out panel is in ManageDialogCar.cpp.
#include "game/ui/ManageDialog.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Utils.h"
#include "game/player/ControlManager.h"
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/LostGui.h"
#include "game/ui/MapGui.h"
#include "game/ui/MissionGui.h"
#include "game/ui/NextMission.h"
#include "game/ui/PauseGui.h"
#include "game/ui/PlayerState.h"
#include "game/ui/RankUI.h"
#include "game/ui/SelectionUI.h"
#include "game/ui/WinGui.h"
#include "game/vehicles/ToolSpeed.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

using PC = Config::PlayerControlEnum;

namespace {

void Show(const ke::Ref<ke::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The touch canvas belongs to the ControlManager, so it is looked up on each call and left alone
// when no manager is registered.
void ShowTouchControls(bool on) {
  if (ControlManager* c = Config::MyControl.get()) Show(c->CanvasAllControl, on);
}

}  // namespace

// Null is a valid state for AddShopCloseHandler: showShop then opens the shop without adding a
// close handler.
void ManageDialog::ResetHooksForTests() {
  GiveFreeflightCoins = nullptr;
  AddShopCloseHandler = nullptr;
}

void ManageDialog::Awake() { Config::MyManageDialog = this; }

// Clears the shared pointer only if it still names this object. When a new scene's manager has
// registered before the old one is destroyed, the new one must stay registered.
void ManageDialog::OnDestroy() {
  if (Config::MyManageDialog.get() == this) Config::MyManageDialog = nullptr;
}

// Puts each canvas in a known state, whatever the scene was saved with: heads-up display on,
// menus, shop, rank and selection off.
void ManageDialog::Start() {
  Show(CanvasUI, true);
  Show(CanvasMenu, false);
  Show(CanvasIngame, true);
  Show(CanvasShop, false);
  Show(CanvasRank, false);
  Show(CanvasSelection, false);
  if (MapGui* map = myMap.get()) map->Hide(false);
  // A negative distance means no free flight is being measured; RefreshHud adds to it only from
  // zero up.
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) maps->FreeflightVehicleDistance = -1.0f;
  GetInOutCarUI(0);
  RefreshCoinUI();
}

// At most one of the five panels is on afterwards. Opening shows the given panel and hides the
// other four; closing hides all five, whichever was named. The menu canvas is switched the
// opposite way to the heads-up display and touch controls. The panel has to be set when opening,
// as with null the menu canvas comes up with none of the five on it.
void ManageDialog::SwitchOverlay(ke::GameObject* panel, bool yes) {
  for (auto* p : {LoadingMission.get(), LostUI.get(), WinUI.get(), PauseUI.get(), PauseLowFpsUI.get()})
    if (p) p->SetActive(p == panel ? yes : false);
  Show(CanvasMenu, yes);
  Show(CanvasIngame, !yes);
  ShowTouchControls(!yes);
}

// Since closing clears all five panels, showPause(false) also takes down a result panel that is up
// at that moment.
void ManageDialog::showLoadingMission(bool yes) { SwitchOverlay(LoadingMission.get(), yes); }
void ManageDialog::showPause(bool yes) { SwitchOverlay(PauseUI.get(), yes); }
void ManageDialog::showLost(bool yes) { SwitchOverlay(LostUI.get(), yes); }
void ManageDialog::showPauseLowFps(bool yes) { SwitchOverlay(PauseLowFpsUI.get(), yes); }

void ManageDialog::showWin(bool yes) {
  SwitchOverlay(WinUI.get(), yes);
  // The totals may have changed while the win panel covered the heads-up display.
  if (!yes) RefreshCoinUI();
}

// Only one earlier step is remembered, so each stop needs its RestartTime before the next. From
// step 8, stopping for 4 and then for 44 would leave 4 in LastStep, and a restart would return to
// 4 instead of 8.
void ManageDialog::StopTimeFor(int step) {
  ke::AudioListener::pause = true;
  ke::Time::timeScale = 0.0f;
  Config::LastStep = Config::Step;
  Config::Step = step;
}

void ManageDialog::RestartTime() {
  // With everything muted the listener stays paused, so closing a screen does not bring the sound
  // back against the setting.
  if (!Config::muteAll) ke::AudioListener::pause = false;
  ke::Time::timeScale = 1.0f;
  Config::Step = Config::LastStep;
}

void ManageDialog::OnCickShopBT(bool open) {
  // No shop screen in this scene yet: the button must not stop the game.
  if (open && !CanvasShop) return;
  if (open) {
    StopTimeFor(4);
    showShop(true);
    return;
  }
  // The step saved on opening comes back first, then the screen goes. This branch assumes a
  // matching open, as it restores LastStep whatever it holds.
  RestartTime();
  showShop(false);
  RefreshCoinUI();
  // What the player can choose from may have changed in the shop, so the open chooser is told to
  // rebuild its list.
  if (SelectionUI* chooser = mySelection.get()) chooser->RefreshList();
}

// Each opening adds the close handler again: the screens drop their
// handlers when enabled, so one close runs one handler.
void ManageDialog::showShop(bool yes) {
  // The canvas is switched on before the handler is added; the other way round, the enabling would
  // drop the new handler.
  Show(CanvasShop, yes);
  if (!yes || !AddShopCloseHandler) return;
  // The handler holds a reference and tests it when it runs, because the shop may report its
  // closing after this manager is gone.
  ke::Ref<ManageDialog> self(this);
  AddShopCloseHandler(CanvasShop.get(), [self] {
    if (ManageDialog* d = self.get()) d->OnCickShopHideCallback();
  });
}

// Shows or hides the screen only; stopping and restarting the game is left to OnCickRankBT.
void ManageDialog::showRank(bool yes) {
  Show(CanvasRank, yes);
  // The screen is looked up only on opening. A close gives null here and returns below without
  // adding a handler.
  RankUI* screen = yes && CanvasRank ? CanvasRank->GetComponentInChildren<RankUI>(true) : nullptr;
  if (!screen) return;
  ke::Ref<ManageDialog> self(this);
  screen->OnCloseCallback.Add(this, [self] {
    if (ManageDialog* d = self.get()) d->OnCickRankHideCallback();
  });
}

void ManageDialog::OnCickRankBT(bool open) {
  if (open && !CanvasRank) return;  // as the shop: nothing to show, nothing stopped
  if (open) {
    // Same scheme as the shop, but under step 44 instead of 4, so code reading Config::Step can
    // tell the two screens apart.
    StopTimeFor(44);
    showRank(true);
    return;
  }
  RestartTime();
  showRank(false);
}

void ManageDialog::OnCickPauseBT() {
  if (PauseGui* pause = pauseMenu.get()) pause->askForPause();
}

void ManageDialog::OnCickGarageBT() { ke::SceneManager::LoadScene("Garage"); }

// The badge is kept off during missions and police calls and while the map is maximised; the
// callers work that out, this only applies it.
void ManageDialog::SetRankBadge(bool on) { Show(RankBadge, on); }

void ManageDialog::ActiveMission(bool isMission) {
  if (MapGui* map = myMap.get()) map->ActiveMission(isMission);
  if (MissionGui* hud = myMissionGui.get()) hud->ActiveMission(isMission);
  SetRankBadge(!isMission);
}

void ManageDialog::OnClickMapBT() {
  MapGui* map = myMap.get();
  if (map) map->OnClick();
  // Read after OnClick, since the click itself can change the map's size. Without a map it counts
  // as not maximised.
  const bool maximised = map && map->isMaxMap;
  SetRankBadge(Config::MissionStep == 0 && !maximised);
}

// Not part of the per-frame refresh, so code that changes Config::COINS or Config::STARS has to
// call this for the texts to follow.
void ManageDialog::RefreshCoinUI() {
  if (ke::Text* t = txtStarsMenu.get())
    t->text = std::to_string(Config::STARS) + " / " + std::to_string(Config::NbStars);
  if (ke::Text* t = txtCashMenu.get()) t->text = Utils::FormatSpaceNumber(Config::COINS);
}

// Each call queues its own delayed popup; two calls within 3 s do not merge into one.
void ManageDialog::showAchievement() { Invoke("ShowAchievmentNow", 3.0f); }

void ManageDialog::ShowAchievmentNow() {
  // With no such template in the project nothing is created and the achievement passes without a
  // popup.
  if (ke::SceneLoader::TemplateExists("Achievement")) ke::Instantiate("Achievement");
}

void ManageDialog::MissionPoliceStart() {
  Show(PoliceMissionUI, true);
  SetRankBadge(false);
  // Hide(true) takes the map away for the length of the call; MissionPoliceEnd brings it back with
  // Hide(false).
  if (MapGui* map = myMap.get()) map->Hide(true);
}

void ManageDialog::MissionPoliceEnd() {
  Show(PoliceMissionUI, false);
  MapGui* map = myMap.get();
  if (map) map->Hide(false);
  // The badge returns only if the map did not come back maximised; with no map at all it is shown.
  SetRankBadge(!(map && map->isMaxMap));
}

VehiclePhysics* ManageDialog::ControlledVehicle() { return ControlManager::ControlledVehicle(); }

void ManageDialog::Update() { RefreshHud(ke::Time::deltaTime); }

// Computes the speed readout and, in the same pass, adds to the distance and flight-time
// statistics. It must therefore run once per frame with that frame's time: an extra call with a
// non-zero dt counts the distance twice.
void ManageDialog::RefreshHud(float dt) {
  const PC kind = Config::PlayerControl;
  float readout = 0.0f;
  if (kind == PC::Character) {
    const float s = PlayerState::OfficerSpeed();
    readout = 3.0f * s;
    // The factor is a thousandth of the readout's 3: an officer speed of 5 shows 15 and adds 0.015
    // per second. The absolute value lets backward movement add distance too.
    Config::StatDistance += 0.003f * std::fabs(s) * dt;
  } else if (kind == PC::Car || kind == PC::Boat || kind == PC::Airplane || kind == PC::Helicopter) {
    VehiclePhysics* v = ControlledVehicle();
    // With no vehicle the text keeps its last number and no statistics are added for this frame.
    if (!v) return;
    readout = v->Speed * v->coefRealVitesse;
    // In aircraft the readout is the speedometer's, when the controls carry one.
    ControlManager* hub = Config::MyControl.get();
    // Cars and boats get no gauge and keep the readout computed above.
    ToolSpeed* gauge = !hub ? nullptr
                       : kind == PC::Airplane ? hub->myToolspeed.get()
                       : kind == PC::Helicopter ? hub->myToolspeedHeli.get()
                                                : nullptr;
    // Replaces the displayed number only; the distance below still comes from the vehicle's own
    // Speed.
    if (gauge && gauge->isActiveAndEnabled()) readout = gauge->avgSpeed;
    // Uses the raw Speed, not the readout, so coefRealVitesse changes what is shown but not what
    // is counted: a Speed of 20 adds 0.06 per second.
    const float d = 0.003f * std::fabs(v->Speed) * dt;
    Config::StatDistance += d;
    AirplaneMaps* maps = Config::MyAirplaneMaps.get();
    // Start sets this to -1, so nothing accumulates until other code sets it to zero or more.
    if (maps && maps->FreeflightVehicleDistance >= 0.0f) maps->FreeflightVehicleDistance += d;
    // The two aircraft use different tests: an airplane must be reported as flying, a helicopter
    // only has to be off the ground.
    if (kind == PC::Airplane && PlayerState::AirplaneFlying(v)) Config::StatTimeflight += dt;
    if (kind == PC::Helicopter && !PlayerState::HelicopterOnGround(v)) Config::StatTimeflight += dt;
  } else {
    // Any other control kind leaves the text and the statistics as they are.
    return;
  }
  // Rounded to a whole number first, as to_string on a float would print six decimals. Halves go
  // away from zero, so 49.5 shows 50, and -0.4 shows 0 without a sign.
  if (ke::Text* t = SpeedText.get()) t->text = std::to_string(int(std::lround(readout)));
}

void ManageDialog::Reflect() {
  // ShowAchievmentNow is also started by Invoke under this same string. Some methods listed here,
  // such as GetInOutCarUI, have their bodies in ManageDialogCar.cpp.
  ke::Registry::Class<ManageDialog, ke::Component>("ManageDialog")
      .Field("CanvasUI", &ManageDialog::CanvasUI)
      .Field("CanvasMenu", &ManageDialog::CanvasMenu)
      .Field("CanvasIngame", &ManageDialog::CanvasIngame)
      .Field("PauseUI", &ManageDialog::PauseUI)
      .Field("LostUI", &ManageDialog::LostUI)
      .Field("WinUI", &ManageDialog::WinUI)
      .Field("LoadingMission", &ManageDialog::LoadingMission)
      .Field("PauseLowFpsUI", &ManageDialog::PauseLowFpsUI)
      .Field("CanvasShop", &ManageDialog::CanvasShop)
      .Field("CanvasSelection", &ManageDialog::CanvasSelection)
      .Field("CanvasRank", &ManageDialog::CanvasRank)
      .Field("myLostGui", &ManageDialog::myLostGui)
      .Field("myWinGui", &ManageDialog::myWinGui)
      .Field("myLoadingGui", &ManageDialog::myLoadingGui)
      .Field("mySelection", &ManageDialog::mySelection)
      .Field("SpeedText", &ManageDialog::SpeedText)
      .Field("pauseMenu", &ManageDialog::pauseMenu)
      .Field("GetInCar", &ManageDialog::GetInCar)
      .Field("GetInCarFreeflight", &ManageDialog::GetInCarFreeflight)
      .Field("GetInCarMission", &ManageDialog::GetInCarMission)
      .Field("GetInCarMissionFreeflight", &ManageDialog::GetInCarMissionFreeflight)
      .Field("GetOutCar", &ManageDialog::GetOutCar)
      .Field("TimeClock", &ManageDialog::TimeClock)
      .Field("GetJumpOutCar", &ManageDialog::GetJumpOutCar)
      .Field("RankBadge", &ManageDialog::RankBadge)
      .Field("FreeFlight", &ManageDialog::FreeFlight)
      .Field("GetInCarName", &ManageDialog::GetInCarName)
      .Field("txtStarsMenu", &ManageDialog::txtStarsMenu)
      .Field("txtCashMenu", &ManageDialog::txtCashMenu)
      .Field("myMap", &ManageDialog::myMap)
      .Field("myMissionGui", &ManageDialog::myMissionGui)
      .Field("PoliceMissionUI", &ManageDialog::PoliceMissionUI)
      .Field("MyNextMission", &ManageDialog::MyNextMission)
      .Field("goAddCoins", &ManageDialog::goAddCoins)
      .Field("currentStatusInterrractCar", &ManageDialog::currentStatusInterrractCar)
      .Method("showLoadingMission", &ManageDialog::showLoadingMission)
      .Method("showPause", &ManageDialog::showPause)
      .Method("showLost", &ManageDialog::showLost)
      .Method("showWin", &ManageDialog::showWin)
      .Method("showPauseLowFps", &ManageDialog::showPauseLowFps)
      .Method("OnCickShopBT", &ManageDialog::OnCickShopBT)
      .Method("OnCickShopHideCallback", &ManageDialog::OnCickShopHideCallback)
      .Method("showShop", &ManageDialog::showShop)
      .Method("OnCickRankBT", &ManageDialog::OnCickRankBT)
      .Method("OnCickRankHideCallback", &ManageDialog::OnCickRankHideCallback)
      .Method("showRank", &ManageDialog::showRank)
      .Method("OnCickPauseBT", &ManageDialog::OnCickPauseBT)
      .Method("OnCickGarageBT", &ManageDialog::OnCickGarageBT)
      .Method("ActiveMission", &ManageDialog::ActiveMission)
      .Method("OnClickMapBT", &ManageDialog::OnClickMapBT)
      .Method("RefreshCoinUI", &ManageDialog::RefreshCoinUI)
      .Method("showAchievement", &ManageDialog::showAchievement)
      .Method("ShowAchievmentNow", &ManageDialog::ShowAchievmentNow)
      .Method("hideAchievment", &ManageDialog::hideAchievment)
      .Method("MissionPoliceStart", &ManageDialog::MissionPoliceStart)
      .Method("MissionPoliceEnd", &ManageDialog::MissionPoliceEnd)
      .Method("ResetStatusInterractCar", &ManageDialog::ResetStatusInterractCar)
      .Method("GetInOutCarUI", &ManageDialog::GetInOutCarUI)
      .Method("GetInCarRefreshUI", &ManageDialog::GetInCarRefreshUI)
      .Method("OnClickGoSelection", &ManageDialog::OnClickGoSelection)
      .Method("showSelectionUI", &ManageDialog::showSelectionUI)
      .Method("HideSelection", &ManageDialog::HideSelection)
      .Method("GoGetInCar", &ManageDialog::GoGetInCar)
      .Method("OnClickGetOutCar", &ManageDialog::OnClickGetOutCar)
      .Method("OnCLickJumpOutCar", &ManageDialog::OnCLickJumpOutCar)
      .Method("AddFreeFlightCoins", &ManageDialog::AddFreeFlightCoins);
}

}  // namespace kv
