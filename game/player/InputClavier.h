#pragma once
// The input mapper: once per frame it turns the player's input into the axis
// values of the controlled kind and hands them to PlayerMove. Each axis is
// the platform's keyboard axis plus its on-screen widget, clamped to -1..1;
// steering may come from the device tilt instead (Config::PadMode). After the
// axes it turns the camera drag pad's gestures into view rotation. It also
// offers the handlers that the scene binds to the action buttons. It keeps
// no game state: gating and curves are PlayerMove's.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kv {

class CtrlCenterPad;
class CtrlPadCarX;
class CtrlPadCarY;
class CtrlPadXY;
class CtrlSteerWheel;
class CtrlThrottle;
class CtrlThrottleXY;
class InputGyro;
class PlayerMove;

class InputClavier : public ke::Component {
 public:
  static void Reflect();

  // Once, from the control hub's start, before the first UpdateMe.
  void StartMe();
  // Once per frame, from the control hub, before the back key.
  void UpdateMe();

  void OnClickBrake(bool on);
  void OnClickGears(bool on);
  void OnClickActionAircraft(bool on);
  void OnClickActionHeli(bool on);
  void OnClickParaglider(bool on);
  void OnClickJump(bool on);

  // key + widget: below -1 gives -1, otherwise at most 1.
  static float Combine(float key, float widget);

  ke::Ref<PlayerMove> playerMove;
  float previousX = 0.0f;
  float previousY = 0.0f;
  // Degrees of view rotation per pixel of drag.
  float TOUCH_SCALE_FACTOR = 0.2f;
  ke::Ref<InputGyro> inGyro;
  ke::Ref<CtrlCenterPad> ctrlCenterPad;
  ke::Ref<CtrlThrottle> ctrlThrottle;
  ke::Ref<CtrlPadXY> ctrlPitchRoll;
  ke::Ref<CtrlPadXY> ctrlJoystickChar;
  ke::Ref<CtrlPadCarX> ctrlTurnBTCar;
  ke::Ref<CtrlSteerWheel> ctrlTurnWheelCar;
  ke::Ref<CtrlPadCarY> ctrlGazCar;
  ke::Ref<CtrlPadCarX> ctrlTurnBoat;
  ke::Ref<CtrlPadCarY> ctrlGazBoat;
  ke::Ref<CtrlThrottleXY> ctrlThrottleHeli;
  ke::Ref<CtrlPadXY> ctrlTurnHeli;

 private:
  void MapAxes(PlayerMove& move);
  void MapDragPad(PlayerMove& move);
  // Refreshed tilt (pitch, roll); zero without a tilt reader.
  void Tilt(float& pitch, float& roll);
  glm::vec2 StickOrTilt(int pad, const glm::vec2& stick);
};

}  // namespace kv
