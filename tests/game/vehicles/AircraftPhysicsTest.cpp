// The airplane's hand-over, states, controls and flight model on a tiny
// airfield, stepped at a fixed 50 frames a second.
#include <algorithm>
#include <cmath>

#include "game/core/Utils.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "tests/game/vehicles/AircraftFixture.h"

namespace {

using kt::AircraftTest;
using Status = kv::AircraftPhysics::StatusEnum;

// Walks the whole hand-over cycle. While parked, the plane, its engine and its wheels are disabled
// and the body is kinematic. Taking it undoes that at once, but giving it back parks it only after
// a delay.
TEST_F(AircraftTest, ParkedUntilTakenAndParkedAgainByTheDelayedCall) {
  kv::AircraftPhysics* plane = Park(kLight);
  ASSERT_NE(plane, nullptr);
  EXPECT_FALSE(plane->enabled());
  EXPECT_TRUE(plane->thisRigidbody->isKinematic);
  EXPECT_FALSE(plane->MyEngine->enabled());
  for (const auto& wheel : plane->AllWheel) EXPECT_FALSE(wheel->enabled());  // no rays while parked
  EXPECT_FALSE(plane->MyEngine->TextureFireEngine->gameObject->activeSelf());

  Take(plane);
  EXPECT_TRUE(plane->enabled());
  EXPECT_FALSE(plane->thisRigidbody->isKinematic);
  EXPECT_TRUE(plane->isDetached);
  EXPECT_EQ(plane->Status, Status::Ground);
  EXPECT_TRUE(plane->GetEngineOn());  // taken with the engine running
  // The start charge already sits at its threshold, so no StartEngine call is needed before the
  // engine counts as on.
  EXPECT_FLOAT_EQ(plane->MyEngine->currentStarting, plane->MyEngine->seuilRatioToStart);
  Simulate(1.0f);
  // Settles on its three wheels, level.
  EXPECT_TRUE(plane->FrontWheel->isGrounded());
  // The floor box is 1 m thick and centred at -0.5, so its top is at y = 0, and a settled plane
  // has its origin at about that height.
  EXPECT_NEAR(plane->transform->position().y, 0.0f, 0.15f);
  EXPECT_LT(std::fabs(kv::Utils::ShortestAngle(plane->transform->eulerAngles().x, 0.0f)), 1.0f);

  // Giving the plane back only schedules the parking. The checks at 1.4 s and 1.6 s bracket the
  // delay: the body must still move at the first and be kinematic by the second.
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
  // Pitch angles run the other way from nose-up: 5 degrees up reads as 355 in eulerAngles().x, and
  // the shortest way from 355 to 0 is +5. The maximum therefore keeps the highest nose-up angle,
  // and nose-down values never raise it.
  float noseUpBelowTakeOffSpeed = 0.0f;
  while (plane->Status == Status::Ground && t < 20.0f) {
    Input(plane, 1.0f, -0.6f, 0.0f);
    Step(1);
    t += 0.02f;
    // Stick held back from the start: the nose only rotates at take-off speed.
    if (plane->Speed < plane->GROUND_TAKEOFF_SPEED - 0.5f)
      noseUpBelowTakeOffSpeed =
          std::max(noseUpBelowTakeOffSpeed, kv::Utils::ShortestAngle(plane->transform->eulerAngles().x, 0.0f));
  }
  EXPECT_LT(noseUpBelowTakeOffSpeed, 1.0f);
  const float run = glm::length(plane->transform->position() - start);
  EXPECT_EQ(plane->Status, Status::Fly);
  EXPECT_LT(t, 12.0f);
  EXPECT_LT(run, 300.0f);
  EXPECT_GE(plane->Speed, plane->GROUND_TAKEOFF_SPEED);
  // Another 250 steps, or 5 s, of the same input show that the lift-off leads to a real climb and
  // not just a hop.
  for (int i = 0; i < 250; ++i) {
    Input(plane, 1.0f, -0.6f, 0.0f);
    Step(1);
  }
  EXPECT_FALSE(plane->IsCrashed);
  EXPECT_GT(Height(plane), 10.0f);
}

}  // namespace

namespace {

using kt::AircraftTest;
using Status = kv::AircraftPhysics::StatusEnum;

// Shared start for the in-flight tests. Airborne hands over a plane that is already flying, then
// Fly holds one set of inputs and reports the altitude band, so a test only has to compare
// numbers.
class AircraftFlightTest : public AircraftTest {
 protected:
  // Taken in flight at `height` over the ground, at the full-throttle speed.
  kv::AircraftPhysics* Airborne(float height, const char* path = kLight) {
    kv::AircraftPhysics* plane = Park(path, {0.0f, height, 0.0f});
    if (!plane) return nullptr;
    // StatusInit is set before Take so that the hand-over starts in flight. The velocity comes
    // after Take, because the body is kinematic until then.
    plane->StatusInit = Status::Fly;
    Take(plane);
    plane->thisRigidbody->SetVelocity(plane->transform->forward() * plane->THRUST_MAXSPEED_REALMAX);
    return plane;
  }
  // Flies `seconds` with fixed inputs; returns the lowest and highest altitude seen.
  glm::vec2 Fly(kv::AircraftPhysics* plane, float seconds, float thrust, float pitch, float roll) {
    // The band starts inside out so that the first step sets both ends. Heights are read after
    // each step, so 5 s gives 250 samples and the starting altitude is not one of them.
    glm::vec2 band(1e9f, -1e9f);
    for (int i = 0; i < int(seconds / 0.02f); ++i) {
      Input(plane, thrust, pitch, roll);
      Step(1);
      band.x = std::min(band.x, Height(plane));
      band.y = std::max(band.y, Height(plane));
    }
    return band;
  }
};

TEST_F(AircraftFlightTest, LevelFlightWithNeutralInputHoldsItsAltitude) {
  kv::AircraftPhysics* plane = Airborne(100.0f);
  ASSERT_NE(plane, nullptr);
  ASSERT_TRUE(plane->EasyPitch);
  ASSERT_TRUE(plane->GetEngineOn());   // taken in flight with the engine running
  Fly(plane, 5.0f, 0.0f, 0.0f, 0.0f);  // settle on the zero-throttle cap
  // Only this second flight is measured. Any height gained or lost while slowing from
  // full-throttle speed belongs to the first 5 s, whose band is dropped.
  const glm::vec2 band = Fly(plane, 20.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_GT(band.x, 97.0f);
  EXPECT_LT(band.y, 103.0f);
  EXPECT_EQ(plane->Status, Status::Fly);
  EXPECT_FALSE(plane->IsCrashed);
}

TEST_F(AircraftFlightTest, SpeedSettlesOnTheThrottleCap) {
  struct Case {
    const char* name;
    float thrust;
    float ratio;  // of the full-throttle cap
  };
  // Reverse thrust must end at the same 0.53 ratio as idle: in the air a negative input counts as
  // no throttle, unlike on the ground, where it backs the plane up.
  for (const Case& c : {Case{"full", 1.0f, 1.0f}, Case{"idle", 0.0f, 0.53f}, Case{"reverse ignored", -1.0f, 0.53f}}) {
    SCOPED_TRACE(c.name);
    kv::AircraftPhysics* plane = Airborne(200.0f);
    ASSERT_NE(plane, nullptr);
    Fly(plane, 12.0f, c.thrust, 0.0f, 0.0f);
    // Speed is read before the step's cap, so it carries one step of thrust.
    const float cap = c.ratio * plane->THRUST_MAXSPEED_REALMAX;
    EXPECT_NEAR(plane->THRUST_MAXSPEED_CURRENT, cap, 1e-3f);
    EXPECT_GE(plane->Speed, cap - 0.1f);
    EXPECT_LE(plane->Speed, cap + plane->THRUST_FORCE * 0.02f);
    EXPECT_GE(plane->Thrust, 0.0f);
    EXPECT_GE(plane->currentThrustCmd, 0.0f);
    EXPECT_LE(plane->currentThrustCmd, 1.0f);
    // Each case parks its plane at the same spot, so this one is destroyed and a step is run
    // before the next arrives.
    ke::Object::Destroy(plane->VehicleRoot());
    Step(1);
  }
}

// Positive pitch is nose down. The dive must lift the speed cap above its full-throttle value, and
// the idle climb must bring it down exactly to the floor ratio, not merely near it. The 400 m
// start leaves room for the dive.
TEST_F(AircraftFlightTest, DivingRaisesTheCapAndClimbingNeverDropsBelowTheFloor) {
  kv::AircraftPhysics* plane = Airborne(400.0f);
  ASSERT_NE(plane, nullptr);
  Fly(plane, 4.0f, 1.0f, 1.0f, 0.0f);  // nose down
  EXPECT_GT(plane->COEF_ASCENSION, 0.0f);
  EXPECT_GT(plane->THRUST_MAXSPEED_CURRENT, plane->THRUST_MAXSPEED_REALMAX);
  Fly(plane, 6.0f, 0.0f, -1.0f, 0.0f);  // nose up at idle
  EXPECT_LT(plane->COEF_ASCENSION, 0.0f);
  EXPECT_NEAR(plane->THRUST_MAXSPEED_CURRENT, plane->THRUST_MAXSPEED_REALMAX * plane->THRUST_MINAIR_RATIOSPEED, 1e-3f);
}

TEST_F(AircraftTest, ReversesOnTheGroundUpToTheBackCap) {
  kv::AircraftPhysics* plane = Park(kLight);
  ASSERT_NE(plane, nullptr);
  Take(plane);
  StartEngine(plane);
  for (int i = 0; i < 600; ++i) {
    Input(plane, -1.0f, 0.0f, 0.0f);
    Step(1);
  }
  // The dot product is the signed speed along the nose, so below -3 means really rolling backward.
  // The cap check alone would also pass for a plane standing still.
  EXPECT_LT(glm::dot(plane->thisRigidbody->velocity(), plane->transform->forward()), -3.0f);
  EXPECT_LE(plane->Speed, plane->THRUST_MAXSPEED_BACK + 0.3f);
  EXPECT_EQ(plane->Status, Status::Ground);
}

TEST_F(AircraftTest, RaisingTheGearOnTheGroundCrashesUnlessLoweredInTime) {
  kv::AircraftPhysics* plane = Park(kLight);
  ASSERT_NE(plane, nullptr);
  Take(plane);
  Simulate(0.5f);
  plane->GearOnOff(false);
  EXPECT_FALSE(plane->GearON);
  EXPECT_FALSE(plane->FrontWheel->enabled());
  EXPECT_TRUE(plane->IsInvoking("CrashGearOffOnGround"));
  Simulate(1.0f);
  // Lowering the gear must cancel the pending crash. The next check comes 2 s after the gear went
  // up, past the 1.6 s within which the uncancelled crash below has happened.
  plane->GearOnOff(true);  // back down in time
  EXPECT_FALSE(plane->IsInvoking("CrashGearOffOnGround"));
  Simulate(1.0f);
  EXPECT_FALSE(plane->IsCrashed);

  plane->GearOnOff(false);
  Simulate(1.6f);
  EXPECT_TRUE(plane->IsCrashed);
  EXPECT_FALSE(plane->GetEngineOn());
}

TEST_F(AircraftFlightTest, TheGearMovesFreelyInFlightButNeverOnAWaterLander) {
  kv::AircraftPhysics* plane = Airborne(100.0f);
  ASSERT_NE(plane, nullptr);
  plane->GearOnOff(false);
  EXPECT_FALSE(plane->GearON);
  EXPECT_FALSE(plane->IsInvoking("CrashGearOffOnGround"));
  EXPECT_FLOAT_EQ(plane->AnimGear->GetFloat("SpeedGear"), -1.0f);
  Fly(plane, 2.0f, 1.0f, 0.0f, 0.0f);
  EXPECT_FALSE(plane->IsCrashed);
  plane->GearOnOff(true);
  EXPECT_TRUE(plane->GearON);
  EXPECT_FLOAT_EQ(plane->AnimGear->GetFloat("SpeedGear"), 1.0f);

  kv::AircraftPhysics* sea = Park(kSeaplane, {3000.0f, 0.0f, 0.0f});
  ASSERT_NE(sea, nullptr);
  ASSERT_TRUE(sea->hasWaterLanding);
  // A plane with water landing ignores the request, so its gear stays reported as down.
  sea->GearOnOff(false);
  EXPECT_TRUE(sea->GearON);
}

TEST_F(AircraftTest, TheStartHintShowsOnTheFirstThreeTakeOvers) {
  ke::GameObject* hint = Make("TutoStart");
  hub->TutoStart = hint;
  kv::AircraftPhysics* plane = Park(kLight);
  ASSERT_NE(plane, nullptr);
  // The count is kept in the prefs and stops at 3: passes 0, 1 and 2 show the hint, 3 and 4 do
  // not. The hint is hidden before each take so that one left showing cannot pass for a new one.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    hint->SetActive(false);
    plane->InputChangeControl(true);
    EXPECT_EQ(hint->activeSelf(), i < 3);
    plane->InputChangeControl(false);
  }
  EXPECT_EQ(ke::Prefs::GetInt("tutostart"), 3);
}

TEST_F(AircraftTest, SeaplaneTakesOffFromWaterAndLandsBackOnIt) {
  // The lake spans x from 1000 to 3000 and z from -4000 to 4000. Starting at z = -1500 leaves 5500
  // m of water ahead for the take-off, the climb and the descent.
  kv::AircraftPhysics* sea = Park(kSeaplane, {2000.0f, 0.0f, -1500.0f});
  ASSERT_NE(sea, nullptr);
  Take(sea);
  EXPECT_EQ(sea->Status, Status::Water);
  StartEngine(sea);
  float t = 0.0f;
  while (sea->Status == Status::Water && t < 20.0f) {
    Input(sea, 1.0f, -0.6f, 0.0f);
    Step(1);
    t += 0.02f;
  }
  ASSERT_EQ(sea->Status, Status::Fly);
  for (int i = 0; i < 200; ++i) {
    Input(sea, 1.0f, -0.4f, 0.0f);
    Step(1);
  }
  EXPECT_GT(Height(sea), 5.0f);
  // Idle and a gentle nose-down push bring it back onto the lake.
  for (int i = 0; i < 3000 && sea->Status == Status::Fly && !sea->IsCrashed; ++i) {
    Input(sea, 0.0f, 0.25f, 0.0f);
    Step(1);
  }
  EXPECT_FALSE(sea->IsCrashed);
  EXPECT_EQ(sea->Status, Status::Water);
}

TEST_F(AircraftFlightTest, ALandPlaneTouchingWaterSinks) {
  // Parked directly rather than through Airborne, which starts at x = 0 over the ground. Here the
  // plane must come down on the lake.
  kv::AircraftPhysics* plane = Park(kLight, {2000.0f, 20.0f, 0.0f});
  ASSERT_NE(plane, nullptr);
  plane->StatusInit = Status::Fly;
  Take(plane);
  plane->thisRigidbody->SetVelocity(plane->transform->forward() * 20.0f);
  for (int i = 0; i < 2000 && !plane->IsCrashed; ++i) {
    Input(plane, 0.0f, 0.3f, 0.0f);
    Step(1);
  }
  EXPECT_TRUE(plane->IsCrashed);
  // Sinking turns the lake's collider into a trigger, so the water no longer holds the wreck up.
  EXPECT_TRUE(ke::GameObject::Find("Lake")->GetComponent<ke::Collider>()->isTrigger);
}

}  // namespace

namespace {

using Status = kv::AircraftPhysics::StatusEnum;

class AircraftHardModelTest : public kt::AircraftTest {};

TEST_F(AircraftHardModelTest, WithoutRollInputTheWingsLevelByAFiftiethPerStep) {
  struct Case {
    float bank;
    float toward;  // upright (0) or inverted (180)
  };
  for (const Case& c : {Case{30.0f, 0.0f}, Case{-45.0f, 0.0f}, Case{120.0f, 180.0f}, Case{-150.0f, 180.0f}}) {
    SCOPED_TRACE(c.bank);
    kv::AircraftPhysics* plane = Park(kLight, {0.0f, 300.0f, 0.0f});
    ASSERT_NE(plane, nullptr);
    // Turning EasyPitch off selects the flight model under test, and it is done before the plane
    // is taken.
    plane->EasyPitch = false;
    plane->StatusInit = Status::Fly;
    Take(plane);
    plane->transform->SetRotation(ke::EulerToQuat({0.0f, 0.0f, c.bank}));
    plane->thisRigidbody->SetVelocity(plane->transform->forward() * plane->THRUST_MAXSPEED_REALMAX);
    Input(plane, 1.0f, 0.0f, 0.0f);
    Step(1);
    const float before = kv::Utils::ShortestAngle(0.0f, plane->transform->eulerAngles().z);
    Step(1);
    const float bank = kv::Utils::ShortestAngle(0.0f, plane->transform->eulerAngles().z);
    // Each step closes a fiftieth of the angle left to the nearer of upright and inverted. From 30
    // degrees that gives 29.4, from 120 it gives 121.2, and from -150 it gives -150.6, going the
    // short way round to 180.
    const float expected = before + kv::Utils::ShortestAngle(before, c.toward) / 50.0f;
    EXPECT_NEAR(bank, expected, 0.05f);
    ke::Object::Destroy(plane->VehicleRoot());
    Step(1);
  }
}

}  // namespace

namespace {

using Status = kv::AircraftPhysics::StatusEnum;

class AircraftTouchdownTest : public kt::AircraftTest {
 protected:
  // Like a take-over in flight, but at only 18 m/s, for tests about touching the ground.
  kv::AircraftPhysics* FlyingAt(float height) {
    kv::AircraftPhysics* plane = Park(kLight, {0.0f, height, 0.0f});
    if (!plane) return nullptr;
    plane->StatusInit = Status::Fly;
    Take(plane);
    plane->thisRigidbody->SetVelocity(plane->transform->forward() * 18.0f);
    return plane;
  }
};

TEST_F(AircraftTouchdownTest, AGentleTouchdownLandsAndAHardOneCrashes) {
  struct Case {
    float sink;
    bool crashes;
  };
  for (const Case& c : {Case{3.0f, false}, Case{15.0f, true}}) {
    SCOPED_TRACE(c.sink);
    kv::AircraftPhysics* plane = FlyingAt(20.0f);
    ASSERT_NE(plane, nullptr);
    for (int i = 0; i < 75; ++i) {  // past the wait after lift-off
      Input(plane, 0.0f, 0.0f, 0.0f);
      Step(1);
    }
    // Ground contact is ignored until this wait has run out, so the descent must not begin
    // earlier.
    ASSERT_LE(plane->currentFlyWait, 0.0f);
    for (int i = 0; i < 500 && plane->Status == Status::Fly && !plane->IsCrashed; ++i) {
      glm::vec3 v = plane->thisRigidbody->velocity();
      // The sink rate is forced again before every step, so gravity and lift cannot change the
      // impact speed. Forward speed is left alone. From about 20 m, 3 m/s needs roughly 7 s,
      // within the 10 s limit.
      v.y = -c.sink;
      plane->thisRigidbody->SetVelocity(v);
      Step(1);
    }
    EXPECT_EQ(plane->IsCrashed, c.crashes);
    if (!c.crashes) {
      // A descent that ran out of steps would also be uncrashed, so the status must show that the
      // plane really landed.
      EXPECT_EQ(plane->Status, Status::Ground);
      EXPECT_TRUE(plane->myAudioGrounding->isPlaying());
    }
    ke::Object::Destroy(plane->VehicleRoot());
    Step(1);
  }
}

// The plane starts in flight status with its wheels at the ground and is watched for 0.5 s, within
// the wait after lift-off. The touched flag proves that contact did happen, since otherwise
// staying in flight would show nothing.
TEST_F(AircraftTouchdownTest, ATouchJustAfterLiftOffDoesNotCount) {
  kv::AircraftPhysics* plane = FlyingAt(-0.1f);  // wheels on the ground
  ASSERT_NE(plane, nullptr);
  bool touched = false;
  for (int i = 0; i < 25; ++i) {
    Step(1);
    touched = touched || plane->FrontWheel->isGrounded();
  }
  EXPECT_TRUE(touched);
  EXPECT_EQ(plane->Status, Status::Fly);
  EXPECT_FALSE(plane->IsCrashed);
}

}  // namespace
