#include "game/core/CoreRegistration.h"

#include "game/core/AirplaneMaps.h"
#include "game/core/ManageMission.h"
#include "game/core/MissionMapUI.h"
#include "game/core/MissionOne.h"
#include "game/core/MissionOneUI.h"

namespace kv {

void RegisterCoreComponents() {
  MissionMapUI::Reflect();
  MissionOne::Reflect();
  MissionOneUI::Reflect();
  AirplaneMaps::Reflect();
  ManageMission::Reflect();
}

}  // namespace kv
