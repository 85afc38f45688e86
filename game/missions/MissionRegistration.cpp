/*
 * Gathers the Reflect calls of the mission components in one place; a new component has to be
 * added to this list to be registered with the others.
 */
#include "game/missions/MissionRegistration.h"

#include "game/missions/ArrestationMain.h"
#include "game/missions/GoaMain.h"
#include "game/missions/OnePoliceMission.h"
#include "game/missions/PoliceMissionManager.h"
#include "game/missions/StarsMain.h"
#include "game/missions/StarsOne.h"

namespace kv {

void RegisterMissionComponents() {
  OnePoliceMission::Reflect();
  ArrestationMain::Reflect();
  GoaMain::Reflect();
  PoliceMissionManager::Reflect();
  StarsMain::Reflect();
  StarsOne::Reflect();
}

}  // namespace kv
