// Tilt to pitch and roll: the raw angles from the accelerometer, the roll
// carried past 90 degrees when the device turns over, the calibration and
// its wrap-around, and the full-scale limits.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/player/InputGyro.h"
#include "tests/support/GameFixture.h"

namespace {

class InputGyroTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    gyro = Make("Input")->AddComponent<kv::InputGyro>();
  }
  kv::InputGyro* gyro = nullptr;
};

TEST_F(InputGyroTest, RawAnglesFromTheAccelerometer) {
  struct Case {
    glm::vec3 g;
    float pitchReal;
    float rollReal;
  } cases[] = {
      {{0.5f, 0.0f, -1.0f}, 45.0f, 0.0f},  {{0.0f, 0.5f, -0.8f}, 0.0f, -45.0f},  // face up: roll is -90 × y
      {{0.0f, -0.5f, -0.8f}, 0.0f, 45.0f}, {{0.0f, 0.5f, 0.8f}, 0.0f, -135.0f},  // turned over: carried past -90
      {{0.0f, -0.5f, 0.8f}, 0.0f, 135.0f}, {{0.0f, 0.0f, 1.0f}, 0.0f, 0.0f},     // y of 0 keeps -0
  };
  for (const Case& c : cases) {
    gyro->ReadAngles(c.g);
    EXPECT_NEAR(gyro->pitchReal, c.pitchReal, 1e-4f);
    EXPECT_NEAR(gyro->rollReal, c.rollReal, 1e-4f) << c.g.y << " " << c.g.z;
  }
}

// Pitch and roll outputs from raw angles, with a calibration.
TEST_F(InputGyroTest, OutputsScaleAndClampAroundTheCalibration) {
  struct Case {
    float defaultRoll;
    float pitchReal;
    float rollReal;
    float pitch;
    float roll;
  } cases[] = {
      {0.0f, 50.0f, 0.0f, 1.0f, 0.0f},  // past maxPitch 35: full
      {0.0f, -17.5f, 0.0f, -0.5f, 0.0f},
      {0.0f, 0.0f, 10.0f, 0.0f, -0.5f},  // 10 degrees from the zero: half, inverted
      {0.0f, 0.0f, 30.0f, 0.0f, -1.0f},  // past maxRoll 20: full
      {20.0f, 0.0f, 10.0f, 0.0f, 0.5f},
      {170.0f, 0.0f, -170.0f, 0.0f, -1.0f},  // d wraps from -340 to 20
      {-170.0f, 0.0f, 170.0f, 0.0f, 1.0f},   // d wraps from 340 to -20
  };
  for (const Case& c : cases) {
    gyro->defaultRoll = c.defaultRoll;
    // Build an accelerometer vector with exactly these raw angles (|roll| <= 90 face up, else face down).
    glm::vec3 g(c.pitchReal / 90.0f, 0.0f, -1.0f);
    if (c.rollReal >= -90.0f && c.rollReal <= 90.0f) {
      g.y = -c.rollReal / 90.0f;
    } else {
      g.z = 1.0f;
      g.y = c.rollReal > 0.0f ? (c.rollReal - 180.0f) / 90.0f : (c.rollReal + 180.0f) / 90.0f;
    }
    gyro->UpdateFrom(g);
    ASSERT_NEAR(gyro->rollReal, c.rollReal, 1e-3f);
    EXPECT_NEAR(gyro->pitch, c.pitch, 1e-4f) << c.pitchReal;
    EXPECT_NEAR(gyro->roll, c.roll, 1e-4f) << c.defaultRoll << " / " << c.rollReal;
  }
}

TEST_F(InputGyroTest, ResetRollTakesTheCurrentTiltAsZero) {
  ke::Input::SetAcceleration({0.2f, 0.3f, -0.9f});
  ke::Input::NewFrame(0.02f);
  gyro->ResetRoll();
  EXPECT_NEAR(gyro->defaultRoll, -27.0f, 1e-4f);
  gyro->UpdateMe();
  EXPECT_NEAR(gyro->roll, 0.0f, 1e-5f);
  EXPECT_NEAR(gyro->pitch, 18.0f / 35.0f, 1e-5f) << "pitch is not calibrated";
  ke::Input::SetAcceleration({0.0f, 0.3f - 10.0f / 90.0f, -0.9f});  // 10 degrees further
  ke::Input::NewFrame(0.02f);
  gyro->UpdateMe();
  EXPECT_NEAR(gyro->roll, -0.5f, 1e-4f);
}

}  // namespace
