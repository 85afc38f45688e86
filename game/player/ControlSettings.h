#pragma once
// The play scene's input response curves (Config::MyControlSetting). Each maps
// an input magnitude 0..1 to an output; PlayerMove evaluates them at |input|
// and puts the sign back. The curves are scene data; until the scene sets one
// it is the identity line, so an unset curve passes input through unchanged.
#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"

namespace kv {

class ControlSettings : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  void OnDestroy() override;

  // sign(x) * curve(|x|); a zero input counts as positive.
  static float Signed(const ke::AnimationCurve& curve, float x);

  // Car and boat steering, one per input source.
  ke::AnimationCurve TURN_CURVE_STICK = Identity();
  ke::AnimationCurve TURN_CURVE_WHEEL = Identity();
  ke::AnimationCurve TURN_CURVE_TILT = Identity();
  // Officer turning.
  ke::AnimationCurve SPEED_ATTENUATION_TURN = Identity();
  ke::AnimationCurve TURN_ATTENUATION = Identity();
  ke::AnimationCurve AIRPLANE_PITCH_INPUT = Identity();
  ke::AnimationCurve AIRPLANE_ROLL_INPUT = Identity();
  ke::AnimationCurve AIRPLANE_THRUST_INPUT = Identity();
  ke::AnimationCurve HELICOPTER_FORWARD = Identity();
  ke::AnimationCurve HELICOPTER_TURN = Identity();
  ke::AnimationCurve HELICOPTER_TURNATMAXSPEED = Identity();
  ke::AnimationCurve HELICOPTER_THRUST = Identity();
  ke::AnimationCurve HELICOPTER_STRAFE = Identity();
  ke::AnimationCurve HELICOPTER_FORWARDSPEED = Identity();

 private:
  static ke::AnimationCurve Identity() { return ke::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f); }
};

}  // namespace kv
