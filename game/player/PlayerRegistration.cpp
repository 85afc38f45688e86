/*
 * Registers the player-control components by calling their Reflect functions one after another.
 * Each call gives the registry a class name, its base and the fields and methods that can be
 * reached by name. A component added to this group needs its header above and a call in the
 * function below, since a Reflect function does nothing until it is called.
 */
#include "game/player/PlayerRegistration.h"

#include "game/player/AnimatorEvents.h"
#include "game/player/AnimatorMovement.h"
#include "game/player/CameraMove.h"
#include "game/player/CarDoor.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/InteractionAirplane.h"
#include "game/player/InteractionBasejump.h"
#include "game/player/InteractionBoat.h"
#include "game/player/InteractionCar.h"
#include "game/player/InteractionHelicopter.h"
#include "game/player/InteractiveObject.h"
#include "game/player/InterractiveCheck.h"
#include "game/player/InterractiveStart.h"
#include "game/player/ControlManager.h"
#include "game/player/ControlSettings.h"
#include "game/player/CarUIPatron.h"
#include "game/player/CtrlButton.h"
#include "game/player/CtrlButtonCamera.h"
#include "game/player/CtrlButtonPush.h"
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
#include "game/player/ConfirmClickButton.h"
#include "game/player/LongClickButton.h"
#include "game/player/MyControl.h"
#include "game/player/PlayerMove.h"

namespace kv {

void RegisterPlayerComponents() {
  CameraMove::Reflect();
  Character::Reflect();
  CharacterInteraction::Reflect();
  AnimatorMovement::Reflect();
  AnimatorEvents::Reflect();
  // The base is registered ahead of the five kinds that name it in their own Class calls. Keep
  // that order when adding a kind.
  InteractiveObject::Reflect();
  InteractionAirplane::Reflect();
  InteractionBoat::Reflect();
  InteractionHelicopter::Reflect();
  InteractionCar::Reflect();
  InteractionBasejump::Reflect();
  // Despite the similar names, these two derive from ke::Component directly and not from
  // InteractiveObject.
  InterractiveCheck::Reflect();
  InterractiveStart::Reflect();
  CarDoor::Reflect();
  ControlManager::Reflect();
  ControlSettings::Reflect();
  CarUIPatron::Reflect();
  CtrlButton::Reflect();
  CtrlButtonCamera::Reflect();
  CtrlButtonPush::Reflect();
  LongClickButton::Reflect();
  ConfirmClickButton::Reflect();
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
  // Only the switch-like operations and ResetView are registered by name; the axis operations,
  // such as CAR_Turn, are reached from C++ alone.
  PlayerMove::Reflect();
}

}  // namespace kv
