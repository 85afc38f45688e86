#include "game/core/Param2Point.h"

#include <cmath>

#include "game/core/Utils.h"

namespace kv {

void Param2Point::calculParam(const glm::vec3& p1, const glm::vec3& p2, float initAngle) {
  vDiff = p2 - p1;
  distanceXZ = std::sqrt(vDiff.x * vDiff.x + vDiff.z * vDiff.z);
  distanceY = vDiff.y;
  if (distanceXZ == 0.0f) {
    angleXZ = 0.0f;
    angleXY = 0.0f;
    return;
  }
  // Bearing from +z; clockwise seen from above.
  float bearing;
  if (vDiff.x == 0.0f) {
    bearing = vDiff.z > 0.0f ? 0.0f : 180.0f;
  } else {
    // Rounding can push the cosine a hair past 1; acos would give NaN.
    float c = vDiff.z / distanceXZ;
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    bearing = std::acos(c) * 57.29578f;
  }
  if (vDiff.x < 0.0f) bearing = 360.0f - bearing;
  angleXZ = Utils::Angle180(bearing - initAngle);
  angleXY = std::atan(vDiff.y / distanceXZ) * -57.29578f;
}

}  // namespace kv
