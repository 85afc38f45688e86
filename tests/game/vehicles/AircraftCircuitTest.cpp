// A scripted circuit in the easy flight model, as a player would fly it:
// take off along the runway (+z from the origin), climb to circuit height,
// turn back downwind, turn onto final, follow a glide path and land on the
// runway, then brake to a stop. Headless, 50 frames a second.
#include <algorithm>
#include <cmath>

#include "game/core/Utils.h"
#include "tests/game/vehicles/AircraftFixture.h"

namespace {

using Status = kv::AircraftPhysics::StatusEnum;

class AircraftCircuitTest : public kt::AircraftTest {
 protected:
  enum class Leg { TakeOff, Climb, Downwind, Base, Final, Rollout };

  // Roll toward a heading (degrees, 0 = +z, clockwise positive).
  static float RollTo(const kv::AircraftPhysics* plane, float heading) {
    return std::clamp(0.04f * kv::Utils::ShortestAngle(Heading(plane), heading), -1.0f, 1.0f);
  }
  // Pitch toward an altitude (positive pitch pushes the nose down).
  static float PitchTo(const kv::AircraftPhysics* plane, float altitude) {
    const float vy = plane->thisRigidbody->velocity().y;
    return std::clamp(0.05f * (Height(plane) - altitude) + 0.2f * vy, -0.8f, 0.6f);
  }
};

TEST_F(AircraftCircuitTest, TakesOffClimbsTurnsAndLandsOnTheRunway) {
  kv::AircraftPhysics* plane = Park(kLight);
  ASSERT_NE(plane, nullptr);
  Take(plane);
  StartEngine(plane);
  ASSERT_TRUE(plane->GetEngineOn());

  constexpr float kCircuit = 60.0f, kAimZ = 300.0f;
  const float glide = std::tan(glm::radians(4.0f));
  Leg leg = Leg::TakeOff;
  float maxHeight = 0.0f, maxTurn = 0.0f;
  glm::vec3 touchdown(0.0f);
  bool landed = false;
  for (int i = 0; i < 200 * 50 && !plane->IsCrashed; ++i) {
    const glm::vec3 p = plane->transform->position();
    float thrust = 1.0f, pitch = 0.0f, roll = 0.0f;
    switch (leg) {
      case Leg::TakeOff:
        pitch = -0.6f;
        if (plane->Status == Status::Fly) leg = Leg::Climb;
        break;
      case Leg::Climb:
        pitch = PitchTo(plane, kCircuit);
        roll = RollTo(plane, 0.0f);
        if (p.z > 700.0f) leg = Leg::Downwind;
        break;
      case Leg::Downwind:
        pitch = PitchTo(plane, kCircuit);
        roll = RollTo(plane, 180.0f);
        if (p.z < -900.0f) leg = Leg::Base;
        break;
      case Leg::Base:
        thrust = 0.6f;
        pitch = PitchTo(plane, kCircuit);
        roll = RollTo(plane, -90.0f);
        if (std::fabs(kv::Utils::ShortestAngle(Heading(plane), -90.0f)) < 10.0f && p.x < 40.0f) leg = Leg::Final;
        break;
      case Leg::Final: {
        thrust = 0.3f;
        // Line up on the centre line, then follow a 4 degree glide path to the aim point.
        roll = RollTo(plane, std::clamp(-1.5f * p.x, -40.0f, 40.0f));
        const float path = std::clamp((kAimZ - p.z) * glide, 0.0f, kCircuit);
        pitch = PitchTo(plane, path - 1.0f);
        if (plane->Status == Status::Ground) {
          landed = true;
          touchdown = p;
          leg = Leg::Rollout;
        }
        break;
      }
      case Leg::Rollout:
        thrust = 0.0f;
        plane->BreaksOnOff(true);
        break;
    }
    Input(plane, thrust, pitch, roll);
    Step(1);
    maxHeight = std::max(maxHeight, Height(plane));
    if (leg == Leg::Downwind || leg == Leg::Base)
      maxTurn = std::max(maxTurn, std::fabs(kv::Utils::ShortestAngle(0.0f, Heading(plane))));
    if (leg == Leg::Rollout && plane->Speed < 0.5f) break;
  }

  EXPECT_FALSE(plane->IsCrashed);
  EXPECT_GT(maxHeight, 50.0f);
  EXPECT_GT(maxTurn, 170.0f);
  ASSERT_TRUE(landed);
  // On the runway: 50 m wide, from the take-off point 2 km along +z.
  EXPECT_LT(std::fabs(touchdown.x), 25.0f);
  EXPECT_GT(touchdown.z, 0.0f);
  EXPECT_LT(touchdown.z, 2000.0f);
  EXPECT_EQ(plane->Status, Status::Ground);
  EXPECT_LT(plane->Speed, 0.5f);
  EXPECT_TRUE(plane->FrontWheel->isGrounded());
}

}  // namespace
