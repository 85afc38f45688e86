// The airplane's hand-over, states, controls and flight model on a tiny
// airfield, stepped at a fixed 50 frames a second.
#include <algorithm>
#include <cmath>

#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "tests/game/vehicles/AircraftFixture.h"

namespace {

using kt::AircraftTest;
using Status = kv::AircraftPhysics::StatusEnum;

TEST_F(AircraftTest, ParkedUntilTakenAndParkedAgainByTheDelayedCall) {
  kv::AircraftPhysics* plane = Park(kLight);
  ASSERT_NE(plane, nullptr);
  EXPECT_FALSE(plane->enabled());
  EXPECT_TRUE(plane->thisRigidbody->isKinematic);
  EXPECT_FALSE(plane->MyEngine->enabled());

  Take(plane);
  EXPECT_TRUE(plane->enabled());
  EXPECT_FALSE(plane->thisRigidbody->isKinematic);
  EXPECT_TRUE(plane->isDetached);
  EXPECT_EQ(plane->Status, Status::Ground);
  EXPECT_FALSE(plane->GetEngineOn());  // this model starts with the engine off
  Simulate(1.0f);
  // Settles on its three wheels, level.
  EXPECT_TRUE(plane->FrontWheel->isGrounded());
  EXPECT_NEAR(plane->transform->position().y, 0.0f, 0.15f);
  EXPECT_LT(std::fabs(kv::AircraftPhysics::DeltaAngle(plane->transform->eulerAngles().x, 0.0f)), 1.0f);

  plane->InputChangeControl(false);
  EXPECT_TRUE(plane->IsInvoking("DisableAllDelayed"));
  EXPECT_FALSE(plane->thisRigidbody->isKinematic);  // still rolls out
  Simulate(1.4f);
  EXPECT_FALSE(plane->thisRigidbody->isKinematic);
  Simulate(0.2f);
  EXPECT_TRUE(plane->thisRigidbody->isKinematic);
  EXPECT_FALSE(plane->enabled());
  EXPECT_FALSE(plane->thisOmbre->enabled());
}

TEST_F(AircraftTest, TakesOffFromTheRunwayUnderFullThrottle) {
  kv::AircraftPhysics* plane = Park(kLight);
  ASSERT_NE(plane, nullptr);
  Take(plane);
  StartEngine(plane);
  ASSERT_TRUE(plane->GetEngineOn());
  const glm::vec3 start = plane->transform->position();
  float t = 0.0f;
  while (plane->Status == Status::Ground && t < 20.0f) {
    Input(plane, 1.0f, -0.6f, 0.0f);
    Step(1);
    t += 0.02f;
  }
  const float run = glm::length(plane->transform->position() - start);
  EXPECT_EQ(plane->Status, Status::Fly);
  EXPECT_LT(t, 12.0f);
  EXPECT_LT(run, 300.0f);
  EXPECT_GE(plane->Speed, plane->GROUND_TAKEOFF_SPEED);
  for (int i = 0; i < 250; ++i) {
    Input(plane, 1.0f, -0.6f, 0.0f);
    Step(1);
  }
  EXPECT_FALSE(plane->IsCrashed);
  EXPECT_GT(Height(plane), 10.0f);
}

}  // namespace
