/*
 * Puts vehicles on a flat floor and checks how their wheels carry, drive, brake and steer them.
 * The fixture builds a box hull with a body, hangs wheel colliders on child objects and keeps them
 * in one shared list that Drive and the tests index by position. Driving tests let the vehicle
 * settle for a second before inputs change, so the drop does not disturb the measurements. Forward
 * is +Z, and yaw grows towards +X, the right.
 */
#include <cmath>

#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace ke;

namespace kt {
namespace {

// Pushes its body forward each fixed step (an airplane's propeller).
class Thruster : public Component {
 public:
  float thrust = 0.0f;
  void FixedUpdate() override {
    // A force lasts one step, so it is added again in each; with no body on the object nothing
    // happens.
    if (auto* rb = GetComponent<Rigidbody>()) rb->AddRelativeForce({0, 0, thrust});
  }
};

class WheelColliderTest : public PhysicsTest {
 protected:
  // Appends the new wheels to the shared list without emptying it, so a caller that wants only
  // this vehicle's wheels clears it first, as CreateCar does.
  GameObject* CreateVehicle(const std::string& name, const glm::vec3& pos, float mass, const glm::vec3& hull,
                            const std::vector<glm::vec3>& wheelSpots) {
    GameObject* v = Make(name);
    v->transform->SetPosition(pos);
    v->AddComponent<BoxCollider>()->size = hull;
    v->AddComponent<Rigidbody>()->mass = mass;
    for (size_t i = 0; i < wheelSpots.size(); ++i) {
      GameObject* w = Make("Wheel" + std::to_string(i));
      w->transform->SetParent(v->transform);
      w->transform->SetLocalPosition(wheelSpots[i]);
      auto* wc = w->AddComponent<WheelCollider>();
      wc->radius = 0.35f;
      wc->suspensionDistance = 0.25f;
      wc->suspensionSpring = {40000.0f, 5000.0f, 0.5f};
      wheels.push_back(wc);
    }
    return v;
  }
  // `wheelY` is where the suspension tops sit below the hull's centre.
  GameObject* CreateCar(const glm::vec3& pos = {0, 1, 0}, float wheelY = 0.0f) {
    wheels.clear();
    // Front left, front right, rear left, rear right.
    return CreateVehicle("Car", pos, 1200.0f, {1.8f, 0.6f, 4.0f},
                         {{-0.8f, wheelY, 1.4f}, {0.8f, wheelY, 1.4f}, {-0.8f, wheelY, -1.4f}, {0.8f, wheelY, -1.4f}});
  }
  float ForwardSpeed(GameObject* car) { return glm::dot(Body(car)->velocity(), car->transform->forward()); }
  float Yaw(GameObject* car) {
    const glm::vec3 f = car->transform->forward();
    // Zero along +Z and 90 along +X; the result jumps from 180 to -180 when the car faces straight
    // back.
    return glm::degrees(std::atan2(f.x, f.z));
  }
  // Drives the rear wheels, steers the front ones and brakes all of them, relying on CreateCar's
  // front-first order. The values stay set until the next call.
  void Drive(float motor, float brake, float steer) {
    for (size_t i = 0; i < wheels.size(); ++i) {
      wheels[i]->motorTorque = i >= 2 ? motor : 0.0f;
      wheels[i]->brakeTorque = brake;
      wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
    }
  }
  std::vector<WheelCollider*> wheels;
};

TEST_F(WheelColliderTest, CarSettlesOnItsSuspension) {
  CreateFloor(0.0f);
  GameObject* car = CreateCar();
  Simulate(2.0f);
  for (auto* w : wheels) {
    ASSERT_TRUE(w->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject->name, "Floor");
    EXPECT_NEAR(hit.force, 1200.0f * 9.81f / 4.0f, 300.0f);
    glm::vec3 pos;
    glm::quat rot;
    w->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.35f, 0.03f);  // the wheel stands on the ground
  }
  // Each wheel bears 1200 * 9.81 / 4 = 2943 N. At 40000 N/m that shortens the spring by about
  // 0.074 m from its target at half of 0.25 m, leaving the hull's centre about 0.05 m above the
  // wheel centre at 0.35.
  EXPECT_NEAR(car->transform->position().y, 0.4f, 0.05f);
  EXPECT_LT(glm::length(Body(car)->velocity()), 0.05f);
}

// A body leaving drops only its own wheels; joining again picks them up.
TEST_F(WheelColliderTest, WheelsFollowTheirOwnBodyLeavingAndJoining) {
  CreateFloor(0.0f);
  GameObject* other = CreateVehicle("Other", {10, 1, 0}, 1200.0f, {1.8f, 0.6f, 4.0f}, {{0, 0, 1.4f}, {0, 0, -1.4f}});
  // Copied here because CreateCar clears the shared list.
  const std::vector<WheelCollider*> otherWheels = wheels;
  GameObject* car = CreateCar();
  Body(car)->SetEnabled(false);
  for (auto* w : wheels) EXPECT_EQ(w->carrier(), nullptr);
  for (auto* w : otherWheels) EXPECT_EQ(w->carrier(), Body(other));
  Body(car)->SetEnabled(true);
  for (auto* w : wheels) EXPECT_EQ(w->carrier(), Body(car));
  Simulate(2.0f);
  for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
  EXPECT_NEAR(car->transform->position().y, 0.4f, 0.05f);
}

TEST_F(WheelColliderTest, CarDrivesStraightThenBrakesToAStop) {
  CreateFloor(0.0f);
  GameObject* car = CreateCar();
  Simulate(1.0f);
  Drive(500.0f, 0.0f, 0.0f);
  Simulate(4.0f);
  EXPECT_GT(ForwardSpeed(car), 5.0f);
  EXPECT_NEAR(car->transform->position().x, 0.0f, 0.3f);
  EXPECT_NEAR(Yaw(car), 0.0f, 2.0f);
  // At the 5 m/s checked above, a 0.35 m wheel turns about 136 times a minute, so 100 is a loose
  // lower bound.
  EXPECT_GT(wheels[2]->rpm(), 100.0f);

  Drive(0.0f, 3000.0f, 0.0f);
  Simulate(4.0f);
  EXPECT_LT(std::fabs(ForwardSpeed(car)), 0.2f);
  const float z = car->transform->position().z;
  Simulate(2.0f);
  EXPECT_NEAR(car->transform->position().z, z, 0.1f);  // stays stopped
  EXPECT_NEAR(Yaw(car), 0.0f, 3.0f);
}

TEST_F(WheelColliderTest, PositiveSteerTurnsRight) {
  CreateFloor(0.0f);
  GameObject* car = CreateCar();
  Simulate(1.0f);
  Drive(400.0f, 0.0f, 15.0f);
  Simulate(4.0f);
  EXPECT_GT(Yaw(car), 20.0f);
  EXPECT_GT(car->transform->position().x, 1.0f);
  EXPECT_GT(car->transform->up().y, 0.95f);  // a gentle turn stays upright
}

TEST_F(WheelColliderTest, TopHeavyCarRollsOverInAHardTurn) {
  CreateFloor(0.0f);
  GameObject* car = CreateCar({0, 1, 0}, -0.35f);  // high off the ground
  Simulate(1.0f);
  Body(car)->SetCenterOfMass({0, 1.2f, 0});
  Body(car)->SetVelocity({0, 0, 20});
  // With 15 degrees of steer over a 2.8 m wheelbase the ideal turn radius is about 10.5 m, which
  // at 20 m/s asks for some 38 m/s² sideways. With the mass this high above wheels only 0.8 m off
  // the centre line, a fraction of that tips the car.
  Drive(0.0f, 0.0f, 15.0f);
  Simulate(3.0f);
  EXPECT_LT(car->transform->up().y, 0.3f);
}

TEST_F(WheelColliderTest, ThreeWheelAirplaneTaxis) {
  CreateFloor(0.0f);
  wheels.clear();
  // The nose wheel comes first in the list and sits four times as far from the centre as the main
  // pair, so it carries about a fifth of the weight.
  GameObject* plane = CreateVehicle("Plane", {0, 1, 0}, 1000.0f, {3.0f, 0.5f, 5.0f},
                                    {{0, 0, 2.0f}, {-1.5f, 0, -0.5f}, {1.5f, 0, -0.5f}});
  auto* thruster = plane->AddComponent<Thruster>();
  Simulate(1.0f);
  thruster->thrust = 3000.0f;
  Simulate(5.0f);
  EXPECT_GT(ForwardSpeed(plane), 5.0f);
  EXPECT_GT(plane->transform->up().y, 0.98f);
  for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
  wheels[0]->steerAngle = -10.0f;
  Simulate(2.0f);
  EXPECT_LT(Yaw(plane), -3.0f);
}

TEST_F(WheelColliderTest, TriggersAreNotGroundAndDisabledWheelsDoNothing) {
  CreateFloor(0.0f);
  CreateTrigger("Zone", {0, 0.5f, 0}, {20, 1, 20});
  GameObject* car = CreateCar();
  Simulate(2.0f);
  // The same height as without the zone, whose top is at y = 1; wheels resting on it would hold
  // the car higher.
  EXPECT_NEAR(car->transform->position().y, 0.4f, 0.05f);
  for (auto* w : wheels) w->SetEnabled(false);
  EXPECT_FALSE(wheels[0]->isGrounded());
  Simulate(1.0f);
  EXPECT_NEAR(car->transform->position().y, 0.3f, 0.03f);  // down on its hull
}

}  // namespace
}  // namespace kt
