/*
 * Checks how calculParam turns two positions and a heading in degrees into an offset, distances
 * and angles. Each test feeds it hand-made points and reads the results back from the same object.
 */
#include <gtest/gtest.h>

#include "game/core/Param2Point.h"

namespace {

TEST(Param2PointTest, BearingsInEveryQuadrant) {
  // angleXZ is the target's bearing, counted from +z toward +x, minus the heading and wrapped into
  // -180..180: a target at -x bears -90, and with heading 270 the raw -360 becomes 0.
  struct Case {
    glm::vec3 target;
    float heading, angleXZ;
  } cases[] = {
      {{0, 0, 10}, 0, 0},    {{10, 0, 10}, 0, 45},     {{10, 0, 0}, 0, 90},   {{10, 0, -10}, 0, 135},
      {{0, 0, -10}, 0, 180}, {{-10, 0, -10}, 0, -135}, {{-10, 0, 0}, 0, -90}, {{-10, 0, 10}, 0, -45},
      {{-10, 0, 0}, 270, 0}, {{10, 0, 0}, 270, -180},  {{0, 0, 10}, 90, -90}, {{0, 0, 10}, -90, 90},
  };
  for (const auto& c : cases) {
    kv::Param2Point p;
    p.calculParam({0, 0, 0}, c.target, c.heading);
    EXPECT_NEAR(p.angleXZ, c.angleXZ, 1e-3f) << c.target.x << "," << c.target.z << " heading " << c.heading;
    EXPECT_GE(p.angleXZ, -180.0f);
    EXPECT_LE(p.angleXZ, 180.0f);
  }
}

TEST(Param2PointTest, DistancesAndPitch) {
  kv::Param2Point p;
  EXPECT_EQ(p.vDiff, glm::vec3(0));
  // The offset is target minus origin, so the flat distance is sqrt(9 + 16) = 5 and the pitch is
  // -atan(10 / 5).
  p.calculParam({1, 2, 3}, {4, 12, 7}, 0);
  EXPECT_EQ(p.vDiff, glm::vec3(3, 10, 4));
  EXPECT_FLOAT_EQ(p.distanceXZ, 5.0f);
  EXPECT_FLOAT_EQ(p.distanceY, 10.0f);
  EXPECT_NEAR(p.angleXY, -63.4349f, 1e-3f);  // higher target: negative pitch
  p.calculParam({0, 10, 0}, {10, 0, 0}, 0);
  EXPECT_NEAR(p.angleXY, 45.0f, 1e-3f);
}

TEST(Param2PointTest, ZeroFlatDistanceGivesZeroAngles) {
  kv::Param2Point p;
  p.calculParam({5, 0, 5}, {5, 30, 5}, 123);  // straight above
  EXPECT_EQ(p.angleXZ, 0.0f);
  EXPECT_EQ(p.angleXY, 0.0f);
  EXPECT_EQ(p.distanceXZ, 0.0f);
  EXPECT_EQ(p.distanceY, 30.0f);
  p.calculParam({5, 0, 5}, {5, 0, 5}, 0);
  EXPECT_EQ(p.angleXZ, 0.0f);
  EXPECT_EQ(p.angleXY, 0.0f);
}

}  // namespace
