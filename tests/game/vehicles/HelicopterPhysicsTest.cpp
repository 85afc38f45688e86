// The helicopter's flight model and contact rules on a small heliport.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/core/AirplaneMaps.h"
#include "game/vehicles/HeliRotorController.h"
#include "tests/game/vehicles/HelicopterFixture.h"

namespace {

using kt::HelicopterTest;
using ES = kv::HelicopterPhysics::EngineStatusEnum;

class HelicopterPhysicsTest : public HelicopterTest {};

// Follows the engine through its whole cycle and times each stretch against the rate it should
// have: 5 per second up to idle, 3 per second from idle to full power, 7 per second down. The
// stretches add up only because each begins at the exact value where the last one ended, which the
// SpeedEngine checks confirm.
TEST_F(HelicopterPhysicsTest, EngineSpoolsUpOnTheGroundThenToFullPowerInTheAir) {
  kv::HelicopterPhysics* heli = Park(kPolice);
  ASSERT_NE(heli, nullptr);
  EXPECT_TRUE(heli->HelicopterRigid->isKinematic) << "parked";
  Take(heli);
  EXPECT_FALSE(heli->HelicopterRigid->isKinematic);
  EXPECT_EQ(heli->EngineStatus, ES::Engine_OFF) << "the player starts the engine himself";
  heli->StartEngine(true);
  EXPECT_EQ(heli->EngineStatus, ES::Engine_START);
  // With the times quoted below, idle comes to about 5 and full power to about 5 + 1.6 * 3 = 9.8,
  // so the final wind-down should last about 9.8 / 7 = 1.4 s.
  const float idle = heli->baseGravity * heli->StatusEngineIdlePercent;
  const float toReady = StepUntil([&] { return heli->EngineStatus == ES::Engine_READY; }, 3.0f);
  EXPECT_NEAR(toReady, idle / 5.0f, 0.05f) << "about 1 s at 5 per second";
  EXPECT_FLOAT_EQ(heli->SpeedEngine, idle);
  EXPECT_TRUE(heli->IsOnGround);

  Input(heli, 1.0f);
  Step(1);
  EXPECT_FALSE(heli->IsOnGround) << "full collective at READY takes off";
  const float toMax = StepUntil([&] { return heli->EngineStatus == ES::Engine_MAX; }, 4.0f);
  EXPECT_NEAR(toMax, (heli->baseGravity - idle) / 3.0f, 0.05f) << "about 1.6 s at 3 per second";
  EXPECT_FLOAT_EQ(heli->SpeedEngine, heli->baseGravity);
  EXPECT_GT(Height(heli), 3.0f);

  heli->StartEngine(false);
  EXPECT_EQ(heli->EngineStatus, ES::Engine_STOP);
  const float toOff = StepUntil([&] { return heli->EngineStatus == ES::Engine_OFF; }, 4.0f);
  EXPECT_NEAR(toOff, heli->baseGravity / 7.0f, 0.05f) << "in the air the rotor winds down at 7 per second";
}

TEST_F(HelicopterPhysicsTest, OnTheGroundALightCollectiveIdlesAndAFirmOneLifts) {
  kv::HelicopterPhysics* heli = Airborne({200, 0.4f, 0}, 4.0f);
  ASSERT_NE(heli, nullptr);
  Input(heli, -0.5f);
  StepUntil([&] { return heli->IsOnGround; }, 10.0f);
  ASSERT_TRUE(heli->IsOnGround) << "settles back on the pad";
  Input(heli, 0.0f);
  // After the touchdown the status needs a moment with the collective released to settle in ground
  // idle, the starting point for both inputs tried next.
  Simulate(0.5f);
  ASSERT_EQ(heli->EngineStatus, ES::Engine_IDLEGROUND);
  Input(heli, 0.1f);
  Simulate(1.0f);
  EXPECT_EQ(heli->EngineStatus, ES::Engine_IDLEGROUND);
  EXPECT_TRUE(heli->IsOnGround);
  Input(heli, 0.2f);
  // Stepped one at a time because the lift-off takes two steps: the first moves the status from
  // ground idle to READY, the second leaves the ground. The threshold lies somewhere above 0.1 and
  // at or below 0.2.
  Step(1);
  EXPECT_EQ(heli->EngineStatus, ES::Engine_READY);
  EXPECT_TRUE(heli->IsOnGround);
  Step(1);
  EXPECT_FALSE(heli->IsOnGround);
  EXPECT_EQ(heli->HelicopterRigid->constraints,
            ke::RigidbodyConstraints::FreezeRotationX | ke::RigidbodyConstraints::FreezeRotationZ);
}

TEST_F(HelicopterPhysicsTest, HoverAndCruiseHoldTheirHeight) {
  kv::HelicopterPhysics* heli = Airborne({0, 0, 0}, 30.0f);
  ASSERT_NE(heli, nullptr);
  Simulate(3.0f);  // the climb dies out
  const float hover = Height(heli);
  // The band between lowest and highest point over 500 steps, 10 s, catches a slow drift as well
  // as a swing that happens to end where it began.
  float lo = hover, hi = hover;
  for (int i = 0; i < 500; ++i) {
    Step(1);
    lo = std::min(lo, Height(heli));
    hi = std::max(hi, Height(heli));
  }
  EXPECT_LT(hi - lo, 3.0f) << "hands off, the helicopter hovers";
  EXPECT_LT(glm::length(glm::vec2(Velocity(heli).x, Velocity(heli).z)), 1.0f);

  Input(heli, 0.0f, 1.0f, 0.3f);  // cruise with a gentle turn: the altitude hold works
  // The cruise is measured from its own start height, because the hover may have moved by up to 3
  // m.
  const float start = Height(heli);
  lo = hi = start;
  for (int i = 0; i < 500; ++i) {
    Step(1);
    lo = std::min(lo, Height(heli));
    hi = std::max(hi, Height(heli));
  }
  EXPECT_GT(heli->SpeedForward, 20.0f);
  EXPECT_GT(lo, start - 5.0f);
  EXPECT_LT(hi, start + 5.0f);
  EXPECT_FALSE(heli->IsCrashed);
}

TEST_F(HelicopterPhysicsTest, AMissionCapHoldsEveryDirectionAndZeroStaysFinite) {
  kv::HelicopterPhysics* heli = Airborne({0, 0, 0}, 30.0f);
  ASSERT_NE(heli, nullptr);
  heli->SetMaxSpeed(30.0f);
  EXPECT_FLOAT_EQ(heli->FORWARD_ACC, 64.5f);
  // About 49 m/s in total, far over the cap of 30 and spread over all three axes. The check starts
  // with the first step, so the excess has to be cut at once, not bled off, and full collective
  // plus full forward must not push it back over.
  heli->HelicopterRigid->SetVelocity({30.0f, 25.0f, 30.0f});
  Input(heli, 1.0f, 1.0f);
  for (int i = 0; i < 300; ++i) {
    Step(1);
    ASSERT_LE(glm::length(Velocity(heli)), 30.0f + 0.6f) << "step " << i;
  }
  // A cap of 0 turns any ratio to the cap into a division by zero. One NaN in the velocity would
  // spread to the body's position, hence the finiteness checks.
  heli->SetMaxSpeed(0.0f);
  Simulate(1.0f);
  const glm::vec3 v = Velocity(heli);
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_TRUE(std::isfinite(heli->SpeedForward01) && std::isfinite(heli->Speed01));
  heli->SetMaxSpeedInit();
  EXPECT_FLOAT_EQ(heli->FORWARD_MAXSPEED_CURRENT, 70.0f);
}

// Sets the helicopter over three surfaces at the same sink rate. The take-off happens beside each
// surface: the lake ends at x = -500, so -530 is 30 m clear of it, and the tilted slope reaches
// only about 31 m either side of x = 400.
TEST_F(HelicopterPhysicsTest, SinkingOntoAPadLandsButASlopeOrWaterDoNot) {
  struct Case {
    const char* where;
    glm::vec3 over;
    float takeOffX;  // beside the surface, on flat ground
    bool landed, crashed;
  } cases[] = {
      {"pad", {200, 6, 0}, 230, true, false},
      {"slope", {400, 28, 0}, 480, false, false},
      {"lake", {-400, 6, 0}, -530, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    kv::HelicopterPhysics* heli = Airborne({c.takeOffX, 0, 0}, 15.0f);
    ASSERT_NE(heli, nullptr);
    Simulate(3.0f);
    ASSERT_FALSE(heli->IsOnGround);
    // Position and velocity are set directly, so every case starts its descent alike whatever the
    // climb left behind; the negative collective keeps it sinking.
    heli->HelicopterRigid->SetPosition(c.over);
    heli->HelicopterRigid->SetVelocity({0.0f, -4.0f, 0.0f});
    Input(heli, -0.4f);
    bool landed = false;
    for (int i = 0; i < 200 && !heli->IsCrashed; ++i) {
      Step(1);
      // Latched, because ground contact may be brief. A step that ends in a crash does not count
      // as a landing, even if the ground flag is set as well.
      landed = landed || (heli->IsOnGround && !heli->IsCrashed);
    }
    EXPECT_EQ(landed, c.landed);
    EXPECT_EQ(heli->IsCrashed, c.crashed);
    if (c.crashed) {
      ke::GameObject* lake = ke::GameObject::Find("Lake");
      ASSERT_TRUE(lake);
      EXPECT_TRUE(lake->GetComponent<ke::Collider>()->isTrigger) << "the wreck sinks through";
      // The crash changed the shared lake, not the helicopter, so it is made solid again by hand;
      // destroying the wreck would not undo it.
      lake->GetComponent<ke::Collider>()->isTrigger = false;
    }
    // Destroys the whole vehicle, not just its model, and the step after it lets the removal take
    // effect before the next case spawns.
    ke::Object::Destroy(heli->VehicleRoot());
    Step(1);
  }
}

// Brackets the crash limit between 12.2 and 15 m/s. The start is so low that the pad is met within
// a few steps, at 0.24 m a step for the slower case, which leaves little time for lift or gravity
// to change the speed.
TEST_F(HelicopterPhysicsTest, TouchdownSpeedDecidesBetweenLandingAndCrash) {
  struct Case {
    float down;
    bool crash;
  } cases[] = {{12.2f, false}, {15.0f, true}};
  auto* maps = Make("Maps")->AddComponent<kv::AirplaneMaps>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.down);
    // The component serves both cases, so a message from an earlier one must not satisfy the
    // check.
    maps->LostExplication.clear();
    kv::HelicopterPhysics* heli = Airborne({200, 0.4f, 0}, 4.0f);
    ASSERT_NE(heli, nullptr);
    Simulate(2.0f);  // full power: the lift carries the weight
    heli->HelicopterRigid->SetPosition({200.0f, 1.0f, 0.0f});  // 0.6 m over the pad
    heli->HelicopterRigid->SetVelocity({0.0f, -c.down, 0.0f});
    StepUntil([&] { return heli->IsOnGround || heli->IsCrashed; }, 2.0f);
    EXPECT_EQ(heli->IsCrashed, c.crash);
    if (c.crash) {
      EXPECT_EQ(maps->LostExplication, "Your helicopter has crashed");
    } else {
      EXPECT_TRUE(heli->IsOnGround);
      ASSERT_TRUE(heli->SoundGroundHit);
      // The volume follows the sink rate: 12.2 / 13 is about 0.94, inside the band checked below.
      // Had the speed been read after the contact, near 0, the volume would sit at its floor of
      // 0.45.
      EXPECT_FLOAT_EQ(heli->SoundGroundHit->volume, std::clamp(std::fabs(heli->SpeedAltitude) / 13.0f, 0.45f, 1.0f));
      EXPECT_GT(heli->SoundGroundHit->volume, 0.85f);
      EXPECT_LT(heli->SoundGroundHit->volume, 0.99f);
    }
    ke::Object::Destroy(heli->VehicleRoot());
    Step(1);
  }
}

// The two obstacles differ in tag, so the same approach shows that the tag alone spares the
// helicopter. Both reach from the ground to 60 m, well above the 15 m flown here.
TEST_F(HelicopterPhysicsTest, AFastBrushCrashesExceptAgainstMagnetCargo) {
  struct Case {
    float x;
    bool crash;
  } cases[] = {{0.0f, true}, {300.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    kv::HelicopterPhysics* heli = Airborne({c.x, 0, 560}, 15.0f);
    ASSERT_NE(heli, nullptr);
    Simulate(2.0f);
    ASSERT_FALSE(heli->IsOnGround);
    bool touched = false;
    for (int i = 0; i < 100 && !heli->IsCrashed && !touched; ++i) {
      // Set again on every step so neither drag nor the contact itself slows the approach. At 0.6
      // m a step, the 36 m from z = 560 to 596 need about 60 of the 100 steps.
      heli->HelicopterRigid->SetVelocity({0.0f, 0.0f, 30.0f});  // pressed on at 30 m/s
      Step(1);
      touched = heli->transform->position().z > 596.0f;  // the nose reaches the wall at 595
    }
    // Leaves time for the contact to be handled, so the crate case shows that no crash follows and
    // not merely that none has come yet.
    Simulate(0.5f);
    EXPECT_EQ(heli->IsCrashed, c.crash);
    ke::Object::Destroy(heli->VehicleRoot());
    Step(1);
  }
}

TEST_F(HelicopterPhysicsTest, AJumpOutGlidesOnAndCrashesWithoutLosingTheRun) {
  auto* maps = Make("Maps")->AddComponent<kv::AirplaneMaps>();
  kv::HelicopterPhysics* heli = Airborne({0, 0, 0}, 60.0f);
  ASSERT_NE(heli, nullptr);
  Simulate(2.0f);
  // Slower than the 20 m/s floor on purpose: the glide speed checked below has to come from the
  // floor, not from the flight.
  heli->HelicopterRigid->SetVelocity({0.0f, 0.0f, 10.0f});
  Step(1);
  heli->JumpOut();
  EXPECT_FLOAT_EQ(heli->JumpOutSpeed, 20.0f) << "at least 20 m/s";
  heli->InputChangeControl(false);  // the hub gives control back to the officer
  EXPECT_FALSE(heli->IsOnGround) << "stopped in the air, it still flies";
  Simulate(1.0f);
  // The glide speed shrinks by the factor 1 - 0.08 * 0.02 = 0.9984 per step; 50 steps take 20 m/s
  // down to about 18.46.
  EXPECT_NEAR(heli->JumpOutSpeed, 20.0f * std::pow(1.0f - 0.08f * 0.02f, 50.0f), 0.05f);
  const glm::vec3 v = Velocity(heli);
  EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)), heli->JumpOutSpeed, 1.0f) << "less the body's drag";
  StepUntil([&] { return heli->IsCrashed; }, 10.0f);
  EXPECT_TRUE(heli->IsCrashed) << "its first contact";
  EXPECT_TRUE(maps->LostExplication.empty()) << "the officer is out: the run goes on";
}

// Contrasts two ways to stop in mid-air. Handing back control shuts the engine down and drops the
// lift but keeps the airborne state, while a direct StopAll sets the ground flag without having
// landed.
TEST_F(HelicopterPhysicsTest, StoppingInTheAirLeavesItFlyingUnlessStoppedDirectly) {
  kv::HelicopterPhysics* heli = Airborne({0, 0, 0}, 20.0f);
  ASSERT_NE(heli, nullptr);
  Simulate(1.0f);
  ASSERT_FALSE(heli->IsOnGround);
  heli->InputChangeControl(false);  // given up mid-air
  EXPECT_FALSE(heli->IsOnGround);
  EXPECT_EQ(heli->EngineStatus, ES::Engine_STOP);
  EXPECT_EQ(heli->forceAltitude, 0.0f);

  // The first helicopter is still in the air, so the second one takes off 100 m away from it.
  kv::HelicopterPhysics* other = Airborne({100, 0, 0}, 20.0f);
  ASSERT_NE(other, nullptr);
  other->StopAll();
  EXPECT_TRUE(other->IsOnGround) << "StopAll itself reports the ground";
  // These are the constraints of flight; finding them unchanged shows that the ground flag was set
  // without passing through a landing.
  EXPECT_EQ(other->HelicopterRigid->constraints,
            ke::RigidbodyConstraints::FreezeRotationX | ke::RigidbodyConstraints::FreezeRotationZ)
      << "no landing effects ran";
}

TEST_F(HelicopterPhysicsTest, ReducedTurnLimitsYawAndRoll) {
  struct Case {
    // factor is the share of the full turn rate that remains: with no reduction the yaw still
    // stops at 95 % of TURN_MAXSPEED, with 0.5 at half.
    float reduce, factor;
  } cases[] = {{0.0f, 0.95f}, {0.5f, 0.5f}};
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reduce);
    kv::HelicopterPhysics* heli = Airborne({x, 0, 0}, 20.0f);
    // Helicopters of earlier cases are not destroyed, so each new one starts 100 m further along.
    x += 100.0f;
    ASSERT_NE(heli, nullptr);
    heli->MissionReduceTurn = c.reduce;
    Input(heli, 0.0f, 0.0f, 1.0f);
    // Long enough for yaw and roll to level off. The bounds on both sides then show that the limit
    // is reached, not just respected.
    Simulate(6.0f);
    EXPECT_LE(std::fabs(heli->SpeedTurn), heli->TURN_MAXSPEED * c.factor + 0.05f);
    EXPECT_GT(std::fabs(heli->SpeedTurn), heli->TURN_MAXSPEED * c.factor - 0.1f);
    EXPECT_NEAR(heli->hTilt.x, heli->TURN_TILT_ACC * c.factor, 0.5f);
  }
}

}  // namespace

namespace {

// Unlike a jump out, the officer stays aboard, so the same kind of glide must end with the run
// lost. The failure has to come before the stop, since it is what makes the later start be
// refused.
TEST_F(HelicopterPhysicsTest, AnEngineFailureGlidesRefusesARestartAndCrashesOnContact) {
  auto* maps = Make("Maps")->AddComponent<kv::AirplaneMaps>();
  kv::HelicopterPhysics* heli = Airborne({0, 0, 0}, 40.0f);
  ASSERT_NE(heli, nullptr);
  Simulate(2.0f);
  ASSERT_TRUE(heli->MainRotorController);
  heli->EngineFailure();
  heli->StartEngine(false);  // the mission stops the engine itself
  EXPECT_EQ(heli->EngineStatus, ES::Engine_STOP);
  heli->StartEngine(true);
  EXPECT_EQ(heli->EngineStatus, ES::Engine_STOP) << "no restart while the failure lasts";
  // The helicopter was hovering, so this is the same 20 m/s floor that a jump out uses.
  EXPECT_FLOAT_EQ(heli->JumpOutSpeed, 20.0f);
  // Slightly more than the 1.4 s or so the rotor needs to stop, yet too short to reach the ground:
  // even free fall covers only about 12.5 m of the 40.
  Simulate(1.6f);
  ASSERT_FALSE(heli->IsCrashed);
  EXPECT_GT(glm::length(glm::vec2(Velocity(heli).x, Velocity(heli).z)), 15.0f) << "it glides on";
  EXPECT_EQ(heli->EngineStatus, ES::Engine_OFF) << "the rotor winds down at 7 per second";
  StepUntil([&] { return heli->IsCrashed; }, 10.0f);
  ASSERT_TRUE(heli->IsCrashed);
  EXPECT_EQ(maps->LostExplication, "Your helicopter has crashed") << "the officer was aboard";
  // Taken after the crash and compared exactly half a second later, so the slightest further turn
  // of the rotor fails the test.
  const glm::vec3 rotor = heli->MainRotorController->transform->localEulerAngles();
  Simulate(0.5f);
  EXPECT_EQ(heli->MainRotorController->transform->localEulerAngles(), rotor) << "a crash freezes the rotor";
}

TEST_F(HelicopterPhysicsTest, BodyContactSparksOnlyWithTheEngineRunning) {
  kv::HelicopterPhysics* heli = Park(kPolice, {0, 0, 595.4f});  // the nose just touches the wall
  ASSERT_NE(heli, nullptr);
  Take(heli);
  Simulate(0.5f);
  EXPECT_FALSE(heli->IsPaleContact) << "engine off: no sparks";
  heli->StartEngine(true);
  Simulate(0.5f);
  EXPECT_TRUE(heli->IsPaleContact) << "engine running: the contact sparks";
  // Resting against the wall is a contact without speed, so it sparks but does not wreck the
  // helicopter.
  EXPECT_FALSE(heli->IsCrashed);
  // Half a second at 5 per second gives about 2.5, half of what idle needs. As this call has no
  // effect, it is StopAll that has to end the sparks.
  heli->StartEngine(false);  // not yet at idle: the stop is refused
  heli->StopAll();
  EXPECT_FALSE(heli->IsPaleContact) << "stopping ends the sparks";
}

}  // namespace
