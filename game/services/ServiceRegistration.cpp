/*
 * Gathers the registration and the test reset of the publisher services behind one call each.
 */
#include "game/services/ServiceRegistration.h"

#include "engine/services/AnalyticsService.h"
#include "engine/services/VornikPlugin.h"
#include "game/services/AdMob_Manager.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/PersonalisationManager.h"
#include "game/services/RatingPopupManager.h"
#include "game/services/STATZR_Manager.h"
#include "game/services/VornikCore.h"

namespace kv {

void RegisterServiceComponents() {
  AdMob_Manager::Reflect();
  PersonalisationManager::Reflect();
  FirebaseManager::Reflect();
  FirebaseAnalyticsManager::Reflect();
  RatingPopupManager::Reflect();
  STATZR_Manager::Reflect();
  VornikCore::Reflect();
}

void ResetServicesForTests() {
  FirebaseManager::ResetForTests();
  ke::AnalyticsService::ResetForTests();
  // The bridge forgets its class handles along with the plug-in that gave them, so the next
  // operation looks them up afresh.
  VornikCore::ResetForTests();
  ke::VornikPlugin::ResetForTests();
  // Awake takes over `instance` only when it is empty, so a reference kept from an earlier case
  // would shut out the next component.
  STATZR_Manager::instance = nullptr;
}

}  // namespace kv
