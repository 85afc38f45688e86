#include "game/services/ServiceRegistration.h"

#include "game/services/AdMob_Manager.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/services/PersonalisationManager.h"
#include "game/services/RatingPopupManager.h"
#include "game/services/STATZR_Manager.h"

namespace kv {

void RegisterServiceComponents() {
  AdMob_Manager::Reflect();
  PersonalisationManager::Reflect();
  FirebaseAnalyticsManager::Reflect();
  RatingPopupManager::Reflect();
  STATZR_Manager::Reflect();
}

}  // namespace kv
