/*
 * Registers the UI component classes by calling their static Reflect functions one after another.
 * The Reflect functions here enter a class in ke::Registry under a text name, together with the
 * fields and methods it exposes.
 */
#include "game/ui/UiRegistration.h"

#include "game/ui/ActiveInDebug.h"
#include "game/ui/CanvasManagerSize.h"
#include "game/ui/CanvasSizeStretch.h"
#include "game/ui/GenerateMap.h"
#include "game/ui/GiftUI.h"
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/LostGui.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/MapGui.h"
#include "game/ui/MissionGui.h"
#include "game/ui/NextMission.h"
#include "game/ui/PauseGui.h"
#include "game/ui/RankBadgeUI.h"
#include "game/ui/RankManager.h"
#include "game/ui/RankOne.h"
#include "game/ui/RankUI.h"
#include "game/ui/MenuPlaceholder.h"
#include "game/ui/RotateLoading.h"
#include "game/ui/SelectionUI.h"
#include "game/ui/Toast.h"
#include "game/ui/ToastManager.h"
#include "game/ui/VehicleSelectionPrefabUI.h"
#include "game/ui/WinGui.h"

namespace kv {

// A new screen class needs both its include above and a call in this list. The calls pass nothing
// to one another; each class keeps its own list of names in its Reflect, so a changed field or
// method is edited there and not here.
void RegisterUiComponents() {
  ManageDialog::Reflect();
  LoadingMissionGui::Reflect();
  ToastManager::Reflect();
  Toast::Reflect();
  CanvasManagerSize::Reflect();
  CanvasSizeStretch::Reflect();
  MenuPlaceholder::Reflect();
  RotateLoading::Reflect();
  ActiveInDebug::Reflect();
  RankManager::Reflect();
  RankBadgeUI::Reflect();
  GiftUI::Reflect();
  RankOne::Reflect();
  RankUI::Reflect();
  WinGui::Reflect();
  LostGui::Reflect();
  PauseGui::Reflect();
  MapGui::Reflect();
  GenerateMap::Reflect();
  MissionGui::Reflect();
  NextMission::Reflect();
  SelectionUI::Reflect();
  VehicleSelectionPrefabUI::Reflect();
}

}  // namespace kv
