#pragma once
// Bearing, pitch and distances from one point to another, relative to a
// heading; one record per user (every scripted mover keeps one).
#include <glm/glm.hpp>

namespace kv {

struct Param2Point {
  // Degrees, -180..180: bearing of the target relative to the heading,
  // positive clockwise seen from above.
  float angleXZ = 0.0f;
  // Degrees: pitch to the target, negative when the target is higher.
  float angleXY = 0.0f;
  // Metres on the ground plane.
  float distanceXZ = 0.0f;
  // Target height minus own height.
  float distanceY = 0.0f;
  // Target minus own position.
  glm::vec3 vDiff{0.0f};

  // p1 own position, p2 target position, initAngle own heading in degrees.
  void calculParam(const glm::vec3& p1, const glm::vec3& p2, float initAngle);
};

}  // namespace kv
