#include "game/core/CoreRegistration.h"

#include "game/core/AirplaneMaps.h"
#include "game/core/DontDestroy.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionMapUI.h"
#include "game/core/MissionOne.h"
#include "game/core/MissionOneUI.h"
#include "game/core/StartUp.h"
#include "game/core/UIActive.h"

namespace kv {

void RegisterCoreComponents() {
  StartUp::Reflect();
  UIActive::Reflect();
  DontDestroy::Reflect();
  MissionMapUI::Reflect();
  MissionOne::Reflect();
  MissionOneUI::Reflect();
  AirplaneMaps::Reflect();
  ManageMission::Reflect();
}

}  // namespace kv
