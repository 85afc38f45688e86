#include "game/player/PlayerRegistration.h"

#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/player/ControlSettings.h"
#include "game/player/CtrlCenterPad.h"
#include "game/player/CtrlPadCarX.h"
#include "game/player/CtrlPadCarY.h"
#include "game/player/CtrlPadXY.h"
#include "game/player/CtrlSteerWheel.h"
#include "game/player/CtrlThrottle.h"
#include "game/player/CtrlThrottleXY.h"
#include "game/player/InputClavier.h"
#include "game/player/InputGyro.h"
#include "game/player/InputTactil.h"
#include "game/player/MyControl.h"
#include "game/player/PlayerMove.h"

namespace kv {

void RegisterPlayerComponents() {
  CameraMove::Reflect();
  Character::Reflect();
  ControlManager::Reflect();
  ControlSettings::Reflect();
  CtrlCenterPad::Reflect();
  CtrlPadCarX::Reflect();
  CtrlPadCarY::Reflect();
  CtrlPadXY::Reflect();
  CtrlSteerWheel::Reflect();
  CtrlThrottle::Reflect();
  CtrlThrottleXY::Reflect();
  InputClavier::Reflect();
  InputGyro::Reflect();
  InputTactil::Reflect();
  MyControl::Reflect();
  PlayerMove::Reflect();
}

}  // namespace kv
