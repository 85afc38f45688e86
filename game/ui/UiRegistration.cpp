#include "game/ui/UiRegistration.h"

#include "game/ui/ActiveInDebug.h"
#include "game/ui/CanvasManagerSize.h"
#include "game/ui/CanvasSizeStretch.h"
#include "game/ui/LoadingMissionGui.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/RotateLoading.h"
#include "game/ui/Toast.h"
#include "game/ui/ToastManager.h"

namespace kv {

void RegisterUiComponents() {
  ManageDialog::Reflect();
  LoadingMissionGui::Reflect();
  ToastManager::Reflect();
  Toast::Reflect();
  CanvasManagerSize::Reflect();
  CanvasSizeStretch::Reflect();
  RotateLoading::Reflect();
  ActiveInDebug::Reflect();
}

}  // namespace kv
