// The car controller under the shipped police car: acceleration to its cap,
// braking distance, the hard cap's velocity rescale, the delayed engine start
// and its kill, and the engine note at the cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {

using kt::CarTest;

// Full gas on the flat road under a mission cap: the car gets there in a
// police car's time, and the hard cap then holds it however long the gas stays down.
TEST_F(CarTest, FullGasReachesTheCapAndStaysUnderIt) {
  kv::CarPhysics* car = Drive({0, 0, -1000});
  ASSERT_TRUE(car);
  kv::CarController* c = car->thisController.get();
  ASSERT_TRUE(c->engineRunning);
  car->SetMaxSpeed(120.0f);
  c->maximumBrideSpeedCurrent = 120.0f;
  car->InputSteer(0.0f);
  const float to100 = GasTo(car, 100.0f, 30.0f);
  EXPECT_GT(to100, 4.0f) << "no car leaps to 100 km/h";
  EXPECT_LT(to100, 12.0f);
  float top = 0.0f;
  for (int i = 0; i < 1000; ++i) {
    car->InputMotor(1.0f);
    Step(1);
    top = std::max(top, Kmh(car));
  }
  EXPECT_GT(top, 119.0f);
  EXPECT_LE(top, 120.5f);
  EXPECT_GT(c->currentGear, 0) << "the gearbox shifted up";
  EXPECT_NEAR(car->transform->position().x, 0.0f, 3.0f) << "straight with the wheel centred";
}

// Full brake from 100 km/h stops the car in a road car's distance, straight;
// held further, the brake pedal backs the car up.
TEST_F(CarTest, BrakingFrom100StopsWithinARoadCarsDistance) {
  kv::CarPhysics* car = Drive({0, 0, -1000});
  ASSERT_TRUE(car);
  car->InputSteer(0.0f);
  ASSERT_LT(GasTo(car, 100.0f, 30.0f), 30.0f);
  const glm::vec3 from = car->transform->position();
  float t = 0.0f;
  for (; t < 10.0f && glm::dot(car->thisController->body()->velocity(), car->transform->forward()) > 0.1f; t += 0.02f) {
    car->InputMotor(-1.0f);
    Step(1);
  }
  const float distance = glm::distance(from, car->transform->position());
  EXPECT_GT(distance, 20.0f);
  EXPECT_LT(distance, 60.0f);
  EXPECT_LT(t, 5.0f);
  for (int i = 0; i < 150; ++i) {
    car->InputMotor(-1.0f);
    Step(1);
  }
  EXPECT_EQ(car->thisController->direction, -1);
  EXPECT_LT(glm::dot(car->thisController->body()->velocity(), car->transform->forward()), -2.0f) << "reversing";
}

// Pushed above the cap (a slope, a bump, a mission lowering it), the body's
// velocity is rescaled to the cap in its own direction; a cap of 0 stops it.
TEST_F(CarTest, TheHardCapRescalesTheVelocity) {
  struct Case {
    float cap;
    glm::vec3 velocity;  // m/s
  };
  const Case cases[] = {
      {100.0f, {0, 0, 50}},
      {100.0f, {20, -5, 40}},
      {30.0f, {0, 0, -25}},
      {0.0f, {0, 0, 30}},
  };
  kv::CarPhysics* car = Drive({0, 0, -1000});
  ASSERT_TRUE(car);
  kv::CarController* c = car->thisController.get();
  for (const Case& k : cases) {
    car->SetMaxSpeed(k.cap);
    c->maximumBrideSpeedCurrent = k.cap;
    c->body()->SetVelocity(k.velocity);
    c->FixedUpdate();
    const glm::vec3 v = c->body()->velocity();
    ASSERT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) << k.cap;
    EXPECT_NEAR(glm::length(v) * 3.6f, k.cap, 0.01f) << k.cap;
    if (k.cap > 0.0f) {
      EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(k.velocity)), 0.9999f) << k.cap;
    }
    EXPECT_NEAR(c->speed, k.cap, 0.01f);
  }
  // Under the cap nothing changes.
  car->SetMaxSpeed(100.0f);
  c->maximumBrideSpeedCurrent = 100.0f;
  c->body()->SetVelocity({0, 0, 10});
  c->FixedUpdate();
  EXPECT_NEAR(glm::length(c->body()->velocity()), 10.0f, 1e-4f);
}

// The engine runs one second after a start; a kill during that second wins,
// unless a later start clears it again.
TEST_F(CarTest, TheEngineStartsAfterASecondUnlessKilledMeanwhile) {
  struct Call {
    float at;
    bool start;
  };
  struct Case {
    const char* name;
    std::vector<Call> calls;
    float checkAt;
    bool running;
  };
  const Case cases[] = {
      {"not before a second", {{0.0f, true}}, 0.9f, false},
      {"after a second", {{0.0f, true}}, 1.1f, true},
      {"kill after half a second", {{0.0f, true}, {0.5f, false}}, 1.5f, false},
      {"start kill start", {{0.0f, true}, {0.3f, false}, {0.5f, true}}, 1.1f, true},
      {"kill a running engine", {{0.0f, true}, {1.2f, false}}, 1.3f, false},
  };
  kv::CarPhysics* car = Park({0, 0, -1000});
  ASSERT_TRUE(car);
  kv::CarController* c = car->thisController.get();
  c->SetEnabled(true);
  for (const Case& k : cases) {
    c->KillEngine();
    float t = 0.0f;
    std::size_t next = 0;
    for (; t < k.checkAt - 1e-4f; t += 0.02f) {
      while (next < k.calls.size() && k.calls[next].at <= t + 1e-4f) {
        if (k.calls[next].start)
          c->StartEngine();
        else
          c->KillEngine();
        ++next;
      }
      Step(1);
    }
    EXPECT_EQ(c->engineRunning, k.running) << k.name;
    EXPECT_EQ(c->fuelInput, k.running ? 1.0f : 0.0f) << k.name;
    Simulate(2.5f);  // let every sequence end before the next case
  }
}

// Without its engine the car gets no drive: full gas leaves it standing.
TEST_F(CarTest, AKilledEngineGivesNoDrive) {
  kv::CarPhysics* car = Drive({0, 0, -1000});
  ASSERT_TRUE(car);
  car->thisController->KillEngine();
  EXPECT_GE(GasTo(car, 5.0f, 3.0f), 3.0f);
  EXPECT_LT(Kmh(car), 1.0f);
}

// At the cap the engine note wavers round its last pitch instead of climbing.
TEST_F(CarTest, AtTheCapTheEngineNoteWavers) {
  kv::CarPhysics* car = Drive({0, 0, -1000});
  ASSERT_TRUE(car);
  kv::CarController* c = car->thisController.get();
  ASSERT_TRUE(c->engineSoundOn);
  car->SetMaxSpeed(60.0f);
  c->maximumBrideSpeedCurrent = 60.0f;
  car->InputSteer(0.0f);
  ASSERT_LT(GasTo(car, 59.0f, 20.0f), 20.0f);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 400; ++i) {
    car->InputMotor(1.0f);
    Step(1);
    lo = std::min(lo, c->engineSoundOn->pitch);
    hi = std::max(hi, c->engineSoundOn->pitch);
    EXPECT_LE(std::fabs(c->engineSoundOn->pitch - c->lastStablePitch), 0.0701f);
  }
  EXPECT_GT(hi - lo, 0.05f) << "the note moves";
  EXPECT_TRUE(c->engineSoundOn->isPlaying());
  c->KillEngine();
  EXPECT_FALSE(c->engineSoundOn->isPlaying());
}

// Steering locks less at speed.
TEST_F(CarTest, SteeringLocksLessAtSpeed) {
  kv::CarPhysics* car = Park({0, 0, -1000});
  ASSERT_TRUE(car);
  kv::CarController* c = car->thisController.get();
  EXPECT_FLOAT_EQ(c->SteerAngleAt(0.0f), c->steerAngle);
  EXPECT_LT(c->SteerAngleAt(60.0f), c->steerAngle);
  EXPECT_GT(c->SteerAngleAt(60.0f), c->highspeedsteerAngle);
  EXPECT_FLOAT_EQ(c->SteerAngleAt(250.0f), c->highspeedsteerAngle);
}

}  // namespace

namespace {

// A car taken while its object is switched off (far from the camera) starts
// its engine once switched on again, instead of failing the start.
using kt::CarTest;

TEST_F(CarTest, ACarTakenWhileSwitchedOffStartsOnceOn) {
  kv::CarPhysics* car = Park({0, 0, -1000});
  ASSERT_TRUE(car);
  ke::GameObject* holder = car->VehicleRoot();
  holder->SetActive(false);
  car->thisController->StartEngine();
  Simulate(1.5f);
  EXPECT_FALSE(car->thisController->engineRunning);
  holder->SetActive(true);
  car->thisController->SetEnabled(true);
  Simulate(1.2f);
  EXPECT_TRUE(car->thisController->engineRunning);
}

}  // namespace
