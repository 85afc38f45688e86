/*
 * Converts an accelerometer reading into pitch and roll steering from -1 to 1. ReadAngles produces
 * the raw degrees, and UpdateFrom then measures roll against defaultRoll and scales both by their
 * limits.
 */
#include "game/player/InputGyro.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"

namespace kv {

void InputGyro::Reflect() {
  ke::Registry::Class<InputGyro, ke::Component>("InputGyro")
      .Field("defaultRoll", &InputGyro::defaultRoll)
      .Field("pitch", &InputGyro::pitch)
      .Field("roll", &InputGyro::roll)
      .Field("pitchReal", &InputGyro::pitchReal)
      .Field("rollReal", &InputGyro::rollReal)
      .Field("maxPitch", &InputGyro::maxPitch)
      .Field("maxRoll", &InputGyro::maxRoll)
      .Method("ResetRoll", &InputGyro::ResetRoll);
}

void InputGyro::getNormalizeGyroValue() { ReadAngles(ke::Input::acceleration()); }

void InputGyro::UpdateMe() { UpdateFrom(ke::Input::acceleration()); }

void InputGyro::ReadAngles(const glm::vec3& g) {
  pitchReal = 90.0f * g.x;
  const float a = 90.0f * g.y;
  rollReal = -a;
  // With g.y = -0.5 the roll is 45 while z is not positive, and -45 + 180 = 135 once it is.
  if (90.0f * g.z > 0.0f) {
    if (a < 0.0f)
      rollReal = a + 180.0f;
    else if (a > 0.0f)
      rollReal = a - 180.0f;
  }
}

void InputGyro::UpdateFrom(const glm::vec3& g) {
  ReadAngles(g);
  float d = rollReal - defaultRoll;
  // Takes the short way round: a roll of 170 against a zero of -170 differs by 340, which becomes
  // -20. With maxRoll 20 that gives a roll output of 1.
  if (d > 180.0f)
    d -= 360.0f;
  else if (d < -180.0f)
    d += 360.0f;
  // A zero limit would divide by zero: treat it as "any tilt is full".
  const float mp = std::max(maxPitch, 1e-6f);
  const float mr = std::max(maxRoll, 1e-6f);
  pitch = std::clamp(pitchReal, -mp, mp) / mp;
  roll = -std::clamp(d, -mr, mr) / mr;
}

void InputGyro::ResetRoll() {
  // Refreshes rollReal before it is stored. The roll output still refers to the old zero until the
  // next update.
  UpdateMe();
  defaultRoll = rollReal;
}

}  // namespace kv
