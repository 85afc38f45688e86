#pragma once
// The play scene's panel manager (Config::MyManageDialog). It switches the
// overlays (briefing, pause, lost, won, low-frame-rate dialog) so that at
// most one is up and the heads-up display and touch controls are hidden
// while it is; opens and closes the in-game shop and the rank screen, which
// stop time and keep the game step in Config::LastStep; refreshes the
// heads-up speed and the distance statistics once per frame; keeps the star
// and coin labels; and runs the get-in / get-out panel (ManageDialogCar.cpp).
//
// Every screen is called directly; the shop, not built yet, is held as its
// object and reached through a hook, so its absence is simply skipped.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/Config.h"

namespace ke {
class Text;
}

namespace kv {

class LoadingMissionGui;
class LostGui;
class MapGui;
class MissionGui;
class NextMission;
class PauseGui;
class SelectionUI;
class VehiclePhysics;
class WinGui;

class ManageDialog : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Overlay switches.
  void showLoadingMission(bool yes);
  void showPause(bool yes);
  void showLost(bool yes);
  void showWin(bool yes);
  void showPauseLowFps(bool yes);

  // Shop and rank screen (time stopped, step saved in LastStep).
  void OnCickShopBT(bool open);
  void OnCickShopHideCallback() { OnCickShopBT(false); }
  void showShop(bool yes);
  void OnCickRankBT(bool open);
  void OnCickRankHideCallback() { OnCickRankBT(false); }
  void showRank(bool yes);

  void OnCickPauseBT();
  void OnCickGarageBT();
  void ActiveMission(bool isMission);
  void OnClickMapBT();
  void RefreshCoinUI();
  void showAchievement();
  void ShowAchievmentNow();
  void hideAchievment() {}
  void MissionPoliceStart();
  void MissionPoliceEnd();
  void ResetStatusInterractCar() { currentStatusInterrractCar = -1; }

  // Get-in / get-out panel.
  void GetInOutCarUI(int status);
  void GetInCarRefreshUI();
  void OnClickGoSelection(bool isMission);
  void showSelectionUI(bool yes);
  void HideSelection(bool GO);
  void GoGetInCar();
  void OnClickGetOutCar();
  void OnCLickJumpOutCar();
  void AddFreeFlightCoins();

  // Heads-up refresh for one frame of `dt` scaled seconds (Update's work).
  void RefreshHud(float dt);

  ke::Ref<ke::GameObject> CanvasUI;
  ke::Ref<ke::GameObject> CanvasMenu;
  ke::Ref<ke::GameObject> CanvasIngame;
  ke::Ref<ke::GameObject> PauseUI;
  ke::Ref<ke::GameObject> LostUI;
  ke::Ref<ke::GameObject> WinUI;
  ke::Ref<ke::GameObject> LoadingMission;
  ke::Ref<ke::GameObject> PauseLowFpsUI;
  ke::Ref<ke::GameObject> CanvasShop;
  ke::Ref<ke::GameObject> CanvasSelection;
  ke::Ref<ke::GameObject> CanvasRank;
  ke::Ref<LostGui> myLostGui;
  ke::Ref<WinGui> myWinGui;
  ke::Ref<LoadingMissionGui> myLoadingGui;
  ke::Ref<SelectionUI> mySelection;
  ke::Ref<ke::Text> SpeedText;
  ke::Ref<PauseGui> pauseMenu;
  ke::Ref<ke::GameObject> GetInCar;
  ke::Ref<ke::GameObject> GetInCarFreeflight;
  ke::Ref<ke::GameObject> GetInCarMission;
  ke::Ref<ke::GameObject> GetInCarMissionFreeflight;
  ke::Ref<ke::GameObject> GetOutCar;
  ke::Ref<ke::GameObject> TimeClock;
  ke::Ref<ke::GameObject> GetJumpOutCar;
  ke::Ref<ke::GameObject> RankBadge;
  ke::Ref<ke::Text> FreeFlight;
  ke::Ref<ke::Text> GetInCarName;
  ke::Ref<ke::Text> txtStarsMenu;
  ke::Ref<ke::Text> txtCashMenu;
  ke::Ref<MapGui> myMap;
  ke::Ref<MissionGui> myMissionGui;
  ke::Ref<ke::GameObject> PoliceMissionUI;
  ke::Ref<NextMission> MyNextMission;
  // Template of the coin pay-out effect (a GiveFreeflightCoins).
  std::string goAddCoins;
  int currentStatusInterrractCar = -1;

  // Hooks for screens still to come, installed by them when they are
  // created; empty hooks answer as an absent screen would.
  // Waits for GiveFreeflightCoins: SetParameters on a fresh pay-out effect.
  static inline std::function<void(ke::GameObject*, int coins, float distance)> GiveFreeflightCoins;
  // Waits for ShopUI: add `onClose` to the shop's OnCloseCallback (the shop
  // drops its handlers when it is enabled, so one close runs one).
  static inline std::function<void(ke::GameObject* screen, std::function<void()> onClose)> AddShopCloseHandler;
  static void ResetHooksForTests();

  // Distance of the ride just left, waiting for its pay-out.
  float pendingFreeflightDistance = 0.0f;

 private:
  // The mission choice when the scene has no chooser.
  bool m_selectionIsMission = false;
  void SwitchOverlay(ke::GameObject* panel, bool yes);
  void SetRankBadge(bool on);
  void StopTimeFor(int step);
  void RestartTime();
  static VehiclePhysics* ControlledVehicle();
};

}  // namespace kv
