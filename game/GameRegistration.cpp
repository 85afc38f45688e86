/*
 * Holds two entry points that span the whole game: one registers its component classes, the other
 * puts static state back between tests. Both start with the engine's own counterpart and then go
 * through the game's parts.
 */
#include "game/GameRegistration.h"

#include "engine/EngineRegistration.h"
#include "engine/time/Time.h"
#include "game/core/Config.h"
#include "game/core/MissionLinks.h"
#include "game/crosspromo/IAS_Manager.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/player/InteractionCar.h"
#include "game/services/AdMob_Manager.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/PersonalisationManager.h"
#include "game/services/VornikCore.h"
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/ManageDialog.h"
#include "game/core/CoreRegistration.h"
#include "game/player/PlayerRegistration.h"
#include "game/missions/MissionRegistration.h"
#include "game/services/ServiceRegistration.h"
#include "game/ui/UiRegistration.h"
#include "game/crosspromo/CrossPromoRegistration.h"
#include "game/vehicles/VehicleRegistration.h"

namespace kv {

// Static events and hooks outlive the objects that subscribed to them, so they are cleared by hand
// here. A new one needs its own line, or callbacks left by one test would fire in the next.
void ResetForTests() {
  ke::ResetEngineForTests();
  Config::ResetForTests();
  MissionLinks::ResetForTests();
  ManageDialog::ResetHooksForTests();
  Character::ResetHooksForTests();
  ke::Time::timeScale = 1.0f;
  FirebaseManager::ResetForTests();
  VornikCore::ResetForTests();
  AdMob_Manager::OnRewardAdRewarded.Clear();
  AdMob_Manager::OnRewardAdClosed.Clear();
  AdMob_Manager::OnAdMobReady.Clear();
  PersonalisationManager::OnRequestPersonalisationScreenShow.Clear();
  PersonalisationManager::OnRequestPersonalisationScreenHide.Clear();
  IAS_Manager::OnForceChangeWanted.Clear();
  IAS_Manager::OnDownloadWanted.Clear();
}

void RegisterAllGameComponents() {
  // The engine's classes go first because the game's derive from them, as AirplaneMaps does from
  // ke::Component.
  ke::RegisterEngineComponents();
  RegisterCoreComponents();
  RegisterPlayerComponents();
  RegisterVehicleComponents();
  RegisterMissionComponents();
  RegisterServiceComponents();
  // Unqualified inside kv, this is the game's function, not ke::RegisterUiComponents of the same
  // name.
  RegisterUiComponents();
  RegisterCrossPromoComponents();
}

}  // namespace kv
