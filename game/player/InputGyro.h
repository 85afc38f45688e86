#pragma once
// Device tilt as two steering values. The accelerometer (in g) gives a pitch
// angle from its x component and a roll angle from y and z that carries on
// past +/-90 degrees when the device is turned over; roll is measured from a
// calibrated zero (ResetRoll), pitch from the device's own axes. Full output
// at maxPitch / maxRoll degrees; no dead zone and no smoothing here.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kv {

class InputGyro : public ke::Component {
 public:
  static void Reflect();

  void StartMe() {}
  // Refreshes pitch and roll from the current tilt.
  void UpdateMe();
  // Refreshes pitchReal and rollReal from the current tilt.
  void getNormalizeGyroValue();
  // Takes the current roll as the new zero.
  void ResetRoll();

  // The same steps from a given accelerometer vector (tests, replays).
  void UpdateFrom(const glm::vec3& acceleration);
  void ReadAngles(const glm::vec3& acceleration);

  float defaultRoll = 0.0f;
  float pitch = 0.0f;
  float roll = 0.0f;
  float pitchReal = 0.0f;
  float rollReal = 0.0f;
  float maxPitch = 35.0f;
  float maxRoll = 20.0f;
};

}  // namespace kv
