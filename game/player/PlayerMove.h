#pragma once
// The last stage of the input road: the input mapper calls one operation per
// axis (every frame) or button (on press and release) of the controlled
// kind, and this forwards the value, shaped by the response curves, to the
// vehicle of that kind held by the control hub or to the officer.
//
// It is also the gate of the game step. Axes act only at step 1. At step 5
// the first non-zero value of a gated axis starts play (step 1) and is itself
// dropped; the car's throttle then also releases the brake. Car and boat
// steering never start play. The car's nitro starts play and acts in the same
// call. Buttons act at any step; the camera turns at steps 1 and 5 only.
#include "engine/scene/Component.h"

namespace ke {
class AnimationCurve;
}

namespace kv {

class CameraMove;
class ControlSettings;

class PlayerMove : public ke::Component {
 public:
  static void Reflect();

  // Once, from the input mapper's start.
  void StartMe();

  void CAR_Forward(float force);
  void CAR_Turn(float force);
  // The car's brake button, which works as nitro.
  void CAR_Breaks(bool nos);
  void BOAT_Forward(float force);
  void BOAT_Turn(float force);
  void AIRPLANE_Pitch(float force);
  void AIRPLANE_Roll(float force);
  void AIRPLANE_Thrust(float force);
  void AIRPLANE_Gears(bool status);
  void AIRPLANE_Breaks(bool status);
  void AIRPLANE_Action(bool status);
  void HELICOPTER_Turn(float force);
  void HELICOPTER_Forward(float force);
  void HELICOPTER_Strafe(float force);
  void HELICOPTER_Thrust(float force);
  void HELICOPTER_Action(bool status);
  void CHAR_Forward(float force);
  void CHAR_Turn(float force);
  void CHAR_Paraglider(bool on);
  void CHAR_Jump(bool on);
  void ResetView(bool b);
  void RotateView(float x, float y);

  // Car steering scale with the on-screen buttons.
  static constexpr float kCarButtonTurn = 0.7f;

  ke::Ref<CameraMove> myCameraMove;
  bool isUsingNos = false;

 private:
  // True when a gated axis value acts now; at step 5 a non-zero value starts
  // play and is dropped.
  static bool Gate(float force);
  static bool CameraStep();
  // sign(x) * the named curve at |x|; the raw value while no curves exist.
  static float Shaped(ke::AnimationCurve ControlSettings::*curve, float x);
  // Steering of cars and boats by the current pad mode; buttons scaled by `buttonScale`.
  static float Steer(float force, float buttonScale);
  void ApplyNos(bool nos);
};

}  // namespace kv
