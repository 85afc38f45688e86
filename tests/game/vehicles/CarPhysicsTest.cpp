// The car model on the shipped police car: nitro, mission caps, impacts rated
// into damage, and the crash into water.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/core/AirplaneMaps.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {

using kt::CarTest;

// Held nitro drains the gauge in 3.3 s and raises the cap by 1.35; an empty
// gauge held stays at 0 with the normal cap; released, it refills at 0.3/s.
TEST_F(CarTest, NitroDrainsRefillsAndStopsBoostingWhenEmpty) {
  kv::CarPhysics* car = Drive({0, 0, -1000});
  ASSERT_TRUE(car);
  kv::CarController* c = car->thisController.get();
  const float normal = car->maximumBrideSpeed;
  car->InputNos(true);
  EXPECT_EQ(c->boostInput, 2.5f);
  EXPECT_FLOAT_EQ(car->goalMaxSpeed, normal * kv::CarPhysics::COEF_BOOST_SPEED);
  Simulate(2.0f);
  EXPECT_NEAR(car->Nos, 0.4f, 0.02f);
  Simulate(2.0f);
  EXPECT_EQ(car->Nos, 0.0f);
  EXPECT_EQ(c->boostInput, 1.0f);
  EXPECT_FLOAT_EQ(car->goalMaxSpeed, normal);
  car->InputNos(false);
  Simulate(1.0f);
  EXPECT_NEAR(car->Nos, 0.3f, 0.02f);
  Simulate(5.0f);
  EXPECT_EQ(car->Nos, 1.0f);
}

// A mission cap below the controller's top speed leaves it alone, one above
// raises it; the cap in force eases toward the goal (39 % of the gap in a second).
TEST_F(CarTest, MissionCapsAndTheirEasing) {
  struct Case {
    float cap, maxspeed;
  };
  const Case cases[] = {{150.0f, 210.0f}, {250.0f, 250.0f}, {100.0f, 250.0f}};
  kv::CarPhysics* car = Drive({0, 0, -1000});
  ASSERT_TRUE(car);
  kv::CarController* c = car->thisController.get();
  for (const Case& k : cases) {
    const float before = c->maximumBrideSpeedCurrent;
    car->SetMaxSpeed(k.cap);
    EXPECT_EQ(c->maxspeed, k.maxspeed) << k.cap;
    Simulate(1.0f);
    const float share = (c->maximumBrideSpeedCurrent - before) / (k.cap - before);
    EXPECT_NEAR(share, 0.39f, 0.02f) << k.cap;
    Simulate(20.0f);
    EXPECT_NEAR(c->maximumBrideSpeedCurrent, k.cap, 0.5f) << k.cap;
  }
  car->SetMaxSpeedInit();
  EXPECT_EQ(c->maxspeed, 210.0f);
  EXPECT_EQ(car->goalMaxSpeed, c->maximumBrideSpeedDefaultInit);
}

// Into the wall at a given speed, forwards or backwards: impacts under
// 30 km/h and every impact while reversing leave the body whole.
TEST_F(CarTest, ImpactsAreRatedByTheSpeedBeforeTheContact) {
  struct Case {
    float kmh;      // signed: negative reverses into the wall
    float damage;   // expected after the impact
  };
  const Case cases[] = {
      {20.0f, 1.0f},
      {50.0f, 1.0f - 0.05f * (50.0f / 3.6f / 40.0f + 0.05f)},
      {80.0f, 1.0f - 0.05f * (80.0f / 3.6f / 40.0f + 0.05f)},
      {150.0f, 0.95f},
      {-50.0f, 1.0f},
  };
  for (const Case& k : cases) {
    const bool back = k.kmh < 0.0f;
    kv::CarPhysics* car = Drive({-500, 0, -6.0f}, back ? 180.0f : 0.0f);
    ASSERT_TRUE(car);
    car->thisController->KillEngine();
    ke::Rigidbody* rb = car->thisController->body();
    const glm::vec3 v = glm::vec3(0, 0, 1) * std::fabs(k.kmh) / 3.6f;
    for (int i = 0; i < 200 && car->WaitUntilNextDestruct <= 0.0f; ++i) {
      rb->SetVelocity(v);
      Step(1);
    }
    EXPECT_GT(car->WaitUntilNextDestruct, 0.0f) << k.kmh << " km/h: the wall was not reached";
    EXPECT_NEAR(car->Damage, k.damage, 0.002f) << k.kmh << " km/h";
    ke::Object::DestroyImmediate(car->VehicleRoot());
    hub->MyCar = nullptr;
    Step(1);
  }
}

// Two hard impacts within the 2 s cool-down count once.
TEST_F(CarTest, TheImpactCoolDownCountsOneOfTwoHitsASecondApart) {
  kv::CarPhysics* car = Drive({-500, 0, -6.0f});
  ASSERT_TRUE(car);
  car->thisController->KillEngine();
  ke::Rigidbody* rb = car->thisController->body();
  for (int i = 0; i < 200 && car->WaitUntilNextDestruct <= 0.0f; ++i) {
    rb->SetVelocity({0, 0, 20});
    Step(1);
  }
  const float once = car->Damage;
  ASSERT_LT(once, 1.0f);
  car->transform->SetPositionAndRotation({-500, 0, -6.0f}, glm::quat(1, 0, 0, 0));
  for (int i = 0; i < 50; ++i) {
    rb->SetVelocity({0, 0, 20});
    Step(1);
  }
  EXPECT_EQ(car->Damage, once);
}

// Driving into the water crashes the car once, its engine killed.
TEST_F(CarTest, DrivingIntoWaterCrashesTheCarOnce) {
  kv::CarPhysics* car = Drive({990, 0, 0}, 90.0f);
  ASSERT_TRUE(car);
  ke::Rigidbody* rb = car->thisController->body();
  for (int i = 0; i < 200 && !car->IsCrashed; ++i) {
    car->InputMotor(1.0f);
    if (!car->IsCrashed) rb->SetVelocity({10, 0, 0});
    Step(1);
  }
  ASSERT_TRUE(car->IsCrashed);
  EXPECT_FALSE(car->thisController->engineRunning);
  EXPECT_EQ(rb->drag, 8.0f);
  rb->drag = 1.0f;
  car->FailedWater();
  EXPECT_EQ(rb->drag, 1.0f) << "a second contact does nothing";
}

}  // namespace
