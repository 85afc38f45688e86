/*
 * Collects keyboard, on-screen widget and tilt input and passes it to PlayerMove in the terms of
 * whatever is being controlled. StartMe looks up PlayerMove, the tilt reader and the widgets;
 * until it has found a PlayerMove, UpdateMe and the button handlers do nothing. Each UpdateMe
 * sends the axes first and then the camera drag. Buttons take a separate path, going straight from
 * their handler to PlayerMove. The values carried from frame to frame are previousX and previousY,
 * the last sample of the drag pad.
 */
#include "game/player/InputClavier.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "game/core/Config.h"
#include "game/player/ControlManager.h"
#include "game/player/CtrlCenterPad.h"
#include "game/player/CtrlPadCarX.h"
#include "game/player/CtrlPadCarY.h"
#include "game/player/CtrlPadXY.h"
#include "game/player/CtrlSteerWheel.h"
#include "game/player/CtrlThrottle.h"
#include "game/player/CtrlThrottleXY.h"
#include "game/player/InputGyro.h"
#include "game/player/PlayerMove.h"

namespace kv {

using PC = Config::PlayerControlEnum;

namespace {

float Axis(const char* name) { return ke::Input::GetAxis(name); }

// ValueOf and PadOf read a missing widget as 0, so its axis then runs on the keyboard alone.
template <class W>
float ValueOf(const ke::Ref<W>& w) {
  return w ? w->position : 0.0f;
}
template <class W>
glm::vec2 PadOf(const ke::Ref<W>& w) {
  return w ? w->position : glm::vec2(0.0f);
}

}  // namespace

void InputClavier::Reflect() {
  ke::Registry::Class<InputClavier, ke::Component>("InputClavier")
      .Field("playerMove", &InputClavier::playerMove)
      .Field("previousX", &InputClavier::previousX)
      .Field("previousY", &InputClavier::previousY)
      .Field("TOUCH_SCALE_FACTOR", &InputClavier::TOUCH_SCALE_FACTOR)
      .Field("inGyro", &InputClavier::inGyro)
      .Field("ctrlCenterPad", &InputClavier::ctrlCenterPad)
      .Field("ctrlThrottle", &InputClavier::ctrlThrottle)
      .Field("ctrlPitchRoll", &InputClavier::ctrlPitchRoll)
      .Field("ctrlJoystickChar", &InputClavier::ctrlJoystickChar)
      .Field("ctrlTurnBTCar", &InputClavier::ctrlTurnBTCar)
      .Field("ctrlTurnWheelCar", &InputClavier::ctrlTurnWheelCar)
      .Field("ctrlGazCar", &InputClavier::ctrlGazCar)
      .Field("ctrlTurnBoat", &InputClavier::ctrlTurnBoat)
      .Field("ctrlGazBoat", &InputClavier::ctrlGazBoat)
      .Field("ctrlThrottleHeli", &InputClavier::ctrlThrottleHeli)
      .Field("ctrlTurnHeli", &InputClavier::ctrlTurnHeli)
      .Method("OnClickBrake", &InputClavier::OnClickBrake)
      .Method("OnClickGears", &InputClavier::OnClickGears)
      .Method("OnClickActionAircraft", &InputClavier::OnClickActionAircraft)
      .Method("OnClickActionHeli", &InputClavier::OnClickActionHeli)
      .Method("OnClickParaglider", &InputClavier::OnClickParaglider)
      .Method("OnClickJump", &InputClavier::OnClickJump);
}

// Opposite inputs cancel: key 1 with widget -1 gives 0, while 1 with 0.5 is cut to 1.
float InputClavier::Combine(float key, float widget) {
  const float sum = key + widget;
  return sum < -1.0f ? -1.0f : std::min(sum, 1.0f);
}

void InputClavier::StartMe() {
  playerMove = GetComponent<PlayerMove>();
  // PlayerMove is started from here, before the hub is looked at, so it is started even when there
  // is no hub.
  if (playerMove) playerMove->StartMe();
  inGyro = GetComponent<InputGyro>();
  ControlManager* hub = Config::MyControl.get();
  // Without a hub the widget references keep what they held, while the keyboard and tilt paths
  // still work.
  if (!hub) return;
  ctrlCenterPad = hub->ctrlCenterPad;
  ctrlThrottle = hub->ctrlThrottle;
  ctrlPitchRoll = hub->ctrlPitchRoll;
  ctrlJoystickChar = hub->ctrlJoystickChar;
  ctrlTurnBTCar = hub->ctrlTurnBTCar;
  ctrlTurnWheelCar = hub->ctrlTurnWheelCar;
  ctrlGazCar = hub->ctrlGazCar;
  ctrlTurnBoat = hub->ctrlTurnBoat;
  ctrlGazBoat = hub->ctrlGazBoat;
  ctrlThrottleHeli = hub->ctrlThrottleHeli;
  ctrlTurnHeli = hub->ctrlTurnHeli;
}

void InputClavier::UpdateMe() {
  PlayerMove* move = playerMove.get();
  // Nothing is read without a PlayerMove, so the drag pad's status is also left unhandled.
  if (!move) return;
  MapAxes(*move);
  MapDragPad(*move);
}

void InputClavier::Tilt(float& pitch, float& roll) {
  // Cleared first so that a missing reader means level steering and not leftover numbers.
  pitch = roll = 0.0f;
  InputGyro* gyro = inGyro.get();
  if (!gyro) return;
  // The reader is refreshed on demand here, so this class spends no work on tilt in modes that
  // don't steer by it.
  gyro->UpdateMe();
  pitch = gyro->pitch;
  roll = gyro->roll;
}

// Two-axis steering of the aircraft: the device tilt in pad mode 0 (its pitch
// on x, its roll on y, as the tilt reader reports them), else the keyboard
// axes added to the on-screen stick.
glm::vec2 InputClavier::StickOrTilt(int pad, const glm::vec2& stick) {
  if (pad == 0) {
    float pitch, roll;
    Tilt(pitch, roll);
    return {pitch, roll};
  }
  return {Combine(Axis("Horizontal"), stick.x), Combine(Axis("Vertical"), stick.y)};
}

void InputClavier::MapAxes(PlayerMove& move) {
  // Read once so the whole frame uses one mode. The switch below calls the setters of the current
  // kind alone; with None, PlayerMove receives no axis at all.
  const int pad = ControlManager::EffectivePadMode();
  float tiltPitch = 0.0f, tiltRoll = 0.0f;
  switch (Config::PlayerControl) {
    case PC::Car: {
      // The pad mode changes how the car steers, not how it accelerates: keyboard and pedal drive
      // it in each mode.
      const float f = Combine(Axis("Vertical"), ValueOf(ctrlGazCar));
      float t;
      if (pad == 0) {
        Tilt(tiltPitch, tiltRoll);
        // Tilt pitch comes from the accelerometer's x component, which is why it steers; the roll
        // is not used for the car. In this mode the Horizontal keys have no effect.
        t = tiltPitch;
      } else if (pad == 2) {
        t = Combine(Axis("Horizontal"), ValueOf(ctrlTurnWheelCar));
      } else {
        // Every mode other than 0 and 2 ends up here, so an unexpected number still leaves the car
        // steerable.
        t = Combine(Axis("Horizontal"), ValueOf(ctrlTurnBTCar));
      }
      move.CAR_Forward(f);
      move.CAR_Turn(t);
      break;
    }
    // Boats ignore the pad mode and have no tilt steering.
    case PC::Boat: {
      const float f = Combine(Axis("Vertical"), ValueOf(ctrlGazBoat));
      const float t = Combine(Axis("Horizontal"), ValueOf(ctrlTurnBoat));
      move.BOAT_Forward(f);
      move.BOAT_Turn(t);
      break;
    }
    case PC::Character: {
      // The stick's y walks and its x turns. As with the boat, tilt plays no part.
      const glm::vec2 stick = PadOf(ctrlJoystickChar);
      const float f = Combine(Axis("Vertical"), stick.y);
      const float t = Combine(Axis("Horizontal"), stick.x);
      move.CHAR_Forward(f);
      move.CHAR_Turn(t);
      break;
    }
    case PC::Helicopter: {
      const glm::vec2 lever = PadOf(ctrlThrottleHeli);
      // Thrust and strafe stay on keys and lever even when tilt steers; just the forward and turn
      // pair goes through StickOrTilt.
      const float u = Combine(Axis("Thrust"), lever.y);
      const float s = Combine(Axis("Strafe"), lever.x);
      const glm::vec2 stick = StickOrTilt(pad, PadOf(ctrlTurnHeli));
      move.HELICOPTER_Forward(stick.y);
      move.HELICOPTER_Turn(stick.x);
      move.HELICOPTER_Thrust(u);
      move.HELICOPTER_Strafe(s);
      break;
    }
    case PC::Airplane: {
      // This widget keeps its value in positionY and has no position member, so ValueOf cannot
      // read it.
      const float u = Combine(Axis("Thrust"), ctrlThrottle ? ctrlThrottle->positionY : 0.0f);
      const glm::vec2 stick = StickOrTilt(pad, PadOf(ctrlPitchRoll));
      move.AIRPLANE_Pitch(stick.y);
      move.AIRPLANE_Roll(stick.x);
      move.AIRPLANE_Thrust(u);
      break;
    }
    case PC::None:
      break;
  }
}

// Follows a gesture through the pad's status: a press records the start, each dragging frame
// rotates by the movement since the previous frame, and a release asks for the view to be reset.
void InputClavier::MapDragPad(PlayerMove& move) {
  CtrlCenterPad* pad = ctrlCenterPad.get();
  if (!pad) return;
  switch (pad->status) {
    case CtrlCenterPad::kReleased:
      move.ResetView(true);
      pad->Reset();
      break;
    case CtrlCenterPad::kDragging:
      // Dragging upwards lowers the view; dragging right turns it right.
      if (previousY != 0.0f)
        move.RotateView(TOUCH_SCALE_FACTOR * -(pad->position.y - previousY),
                        (pad->position.x - previousX) * TOUCH_SCALE_FACTOR);
      // Updated after the rotation, so each frame sends just its own share. At 0.2 degrees per
      // pixel, moving from (100, 300) to (115, 310) sends -2 and 3. A previousY of 0 counts as no
      // earlier sample: that frame is recorded without rotating.
      previousX = pad->position.x;
      previousY = pad->position.y;
      break;
    case CtrlCenterPad::kPressed:
      // Starting from the press point keeps the first dragging frame from measuring against the
      // end of the previous gesture.
      previousX = pad->position.x;
      previousY = pad->position.y;
      move.ResetView(false);
      break;
    default:
      break;
  }
}

void InputClavier::OnClickBrake(bool on) {
  PlayerMove* move = playerMove.get();
  if (!move) return;
  // Brakes exist here for the airplane and the car; for other kinds the click is dropped.
  if (Config::PlayerControl == PC::Airplane)
    move->AIRPLANE_Breaks(on);
  else if (Config::PlayerControl == PC::Car)
    move->CAR_Breaks(on);
}

void InputClavier::OnClickGears(bool on) {
  if (Config::PlayerControl != PC::Airplane) return;
  if (PlayerMove* move = playerMove.get()) move->AIRPLANE_Gears(on);
}

// Unlike brakes and gears, this handler and the three below pass the click on whatever kind is
// being controlled.
void InputClavier::OnClickActionAircraft(bool on) {
  if (PlayerMove* move = playerMove.get()) move->AIRPLANE_Action(on);
}

void InputClavier::OnClickActionHeli(bool on) {
  if (PlayerMove* move = playerMove.get()) move->HELICOPTER_Action(on);
}

void InputClavier::OnClickParaglider(bool on) {
  if (PlayerMove* move = playerMove.get()) move->CHAR_Paraglider(on);
}

void InputClavier::OnClickJump(bool on) {
  if (PlayerMove* move = playerMove.get()) move->CHAR_Jump(on);
}

}  // namespace kv
