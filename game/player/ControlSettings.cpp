/*
 * Publishes the scene's response curves through Config from Awake until OnDestroy, and applies a
 * curve defined for positive input to signed input.
 */
#include "game/player/ControlSettings.h"

#include <cmath>

#include "engine/reflect/Registry.h"
#include "game/core/Config.h"

namespace kv {

void ControlSettings::Reflect() {
  ke::Registry::Class<ControlSettings, ke::Component>("ControlSettings")
      .Field("TURN_CURVE_STICK", &ControlSettings::TURN_CURVE_STICK)
      .Field("TURN_CURVE_WHEEL", &ControlSettings::TURN_CURVE_WHEEL)
      .Field("TURN_CURVE_TILT", &ControlSettings::TURN_CURVE_TILT)
      .Field("SPEED_ATTENUATION_TURN", &ControlSettings::SPEED_ATTENUATION_TURN)
      .Field("TURN_ATTENUATION", &ControlSettings::TURN_ATTENUATION)
      .Field("AIRPLANE_PITCH_INPUT", &ControlSettings::AIRPLANE_PITCH_INPUT)
      .Field("AIRPLANE_ROLL_INPUT", &ControlSettings::AIRPLANE_ROLL_INPUT)
      .Field("AIRPLANE_THRUST_INPUT", &ControlSettings::AIRPLANE_THRUST_INPUT)
      .Field("HELICOPTER_FORWARD", &ControlSettings::HELICOPTER_FORWARD)
      .Field("HELICOPTER_TURN", &ControlSettings::HELICOPTER_TURN)
      .Field("HELICOPTER_TURNATMAXSPEED", &ControlSettings::HELICOPTER_TURNATMAXSPEED)
      .Field("HELICOPTER_THRUST", &ControlSettings::HELICOPTER_THRUST)
      .Field("HELICOPTER_STRAFE", &ControlSettings::HELICOPTER_STRAFE)
      .Field("HELICOPTER_FORWARDSPEED", &ControlSettings::HELICOPTER_FORWARDSPEED);
}

void ControlSettings::Awake() { Config::MyControlSetting = this; }

void ControlSettings::OnDestroy() {
  // Clears the pointer only while it still refers to this object, so a second instance that has
  // registered itself in the meantime is not lost.
  if (Config::MyControlSetting.get() == this) Config::MyControlSetting = nullptr;
}

float ControlSettings::Signed(const ke::AnimationCurve& curve, float x) {
  const float v = curve.Evaluate(std::fabs(x));
  return x < 0.0f ? -v : v;
}

}  // namespace kv
