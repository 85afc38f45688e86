// Trigger pairs in which neither side is dynamic (a parked vehicle's trigger
// box sunk in the ground, a kinematic body in a static zone) are re-tested
// only when one side moves or changes shape; what the components see must
// stay exactly what a full test every step would give.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace kt {
namespace {

using ke::GameObject;

class ParkedTriggerTest : public PhysicsTest {
 protected:
  // The parked vehicle's height with its trigger's bottom 15 mm above the
  // floor: apart, yet near enough that the broadphase keeps the pair.
  static constexpr float kJustOff = 0.2f + 0.3f + 0.015f;
  // A kinematic "vehicle" resting 0.3 m inside the floor, with a trigger box
  // child that reaches into the floor too.
  GameObject* ParkVehicle(const glm::vec3& at) {
    GameObject* car = CreateBox("Car", at, 1000.0f, {2, 1, 4});
    Body(car)->isKinematic = true;
    GameObject* zone = Make("Zone");
    zone->transform->SetParent(car->transform);
    zone->transform->SetLocalPosition({0, 0, 0});
    auto* box = zone->AddComponent<ke::BoxCollider>();
    box->size = {3, 1, 5};
    box->isTrigger = true;
    return car;
  }
};

TEST_F(ParkedTriggerTest, ATriggerRestingInTheGroundStaysUntilItsBodyMovesOut) {
  CreateFloor(0.0f);
  GameObject* car = ParkVehicle({0, 0.2f, 0});
  auto* rec = car->transform->GetChild(0)->gameObject->AddComponent<ContactRecorder>();
  Steps(50);
  EXPECT_EQ(rec->Count("TriggerEnter Floor"), 1);
  EXPECT_EQ(rec->Count("TriggerStay Floor"), 49) << "a resting pair stays every step";
  EXPECT_EQ(rec->Count("CollisionEnter Floor"), 0) << "a kinematic body never collides with the ground";

  car->transform->SetPosition({0, kJustOff, 0});  // lifted by code, the boxes still close

  Steps(2);
  EXPECT_EQ(rec->Count("TriggerExit Floor"), 1);
  car->transform->SetPosition({0, 0.2f, 0});
  Steps(2);
  EXPECT_EQ(rec->Count("TriggerEnter Floor"), 2);
  EXPECT_EQ(rec->triggersInside, 1);
}

// Each way a resting pair can change ends or starts it on the next step.
TEST_F(ParkedTriggerTest, EveryChangeOfARestingPairIsSeen) {
  struct Case {
    const char* what;
    std::function<void(GameObject* car, GameObject* zone)> change;
    int insideAfter;
  };
  const Case cases[] = {
      {"body moved off by code",
       [](GameObject* car, GameObject*) {
         car->transform->SetPosition({0, kJustOff, 0});
       },
       0},
      {"body swept off",
       [](GameObject* car, GameObject*) {
         Body(car)->MovePosition({0, kJustOff, 0});
       },
       0},
      {"body moved far away",
       [](GameObject* car, GameObject*) {
         car->transform->SetPosition({0, 50, 0});
       },
       0},
      {"trigger child moved up",
       [](GameObject*, GameObject* zone) {
         zone->transform->SetLocalPosition({0, kJustOff - 0.2f, 0});
       },
       0},
      {"trigger shrunk off the ground",
       [](GameObject*, GameObject* zone) {
         auto* box = zone->GetComponent<ke::BoxCollider>();
         box->size = {3, 0.5f, 5};
         box->center = {0, 0.065f, 0};
       },
       0},
      {"trigger disabled", [](GameObject*, GameObject* zone) { zone->SetActive(false); }, 0},
      {"body rotated in place",
       [](GameObject* car, GameObject*) {
         car->transform->Rotate({0, 90, 0});
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    CreateFloor(0.0f);
    GameObject* car = ParkVehicle({0, 0.2f, 0});
    GameObject* zone = car->transform->GetChild(0)->gameObject;
    auto* rec = car->AddComponent<ContactRecorder>();  // the body's object hears its triggers
    Steps(10);
    ASSERT_EQ(rec->triggersInside, 1);
    c.change(car, zone);
    Steps(3);
    EXPECT_EQ(rec->triggersInside, c.insideAfter);
    if (c.insideAfter == 1) {
      EXPECT_EQ(rec->Count("TriggerStay Floor"), 12);
    }
  }
}

TEST_F(ParkedTriggerTest, AKinematicBodyDrivenThroughAStaticZoneEntersAndLeaves) {
  GameObject* zone = CreateTrigger("Gate", {0, 0, 0}, {2, 2, 2});
  auto* gate = zone->AddComponent<ContactRecorder>();
  GameObject* car = CreateBox("Car", {-5, 0, 0}, 1000.0f, {1, 1, 1});
  Body(car)->isKinematic = true;
  auto* rec = car->AddComponent<ContactRecorder>();
  for (int i = 0; i < 50; ++i) {
    Body(car)->MovePosition({-5.0f + 0.2f * float(i), 0, 0});
    Steps(1);
  }
  EXPECT_EQ(gate->Count("TriggerEnter Car"), 1);
  EXPECT_EQ(gate->Count("TriggerExit Car"), 1);
  EXPECT_EQ(rec->Count("TriggerEnter Gate"), 1);
  EXPECT_EQ(rec->Count("TriggerExit Gate"), 1);
  // Parked inside: it stays for as long as it rests there.
  car->transform->SetPosition({0, 0, 0});
  Steps(20);
  EXPECT_EQ(gate->Count("TriggerEnter Car"), 2);
  EXPECT_EQ(gate->triggersInside, 1);
  EXPECT_GE(gate->Count("TriggerStay Car"), 19);
}

TEST_F(ParkedTriggerTest, TwoKinematicBodiesMeetOnlyThroughTheirTriggers) {
  GameObject* a = ParkVehicle({0, 5, 0});
  GameObject* b = ParkVehicle({10, 5, 0});
  auto* recA = a->AddComponent<ContactRecorder>();
  Steps(5);
  EXPECT_TRUE(recA->events.empty());
  b->transform->SetPosition({1, 5, 0});  // overlapping bodies and triggers
  Steps(5);
  EXPECT_EQ(recA->Count("CollisionEnter Car"), 0) << "nothing pushes two kinematic bodies apart";
  EXPECT_EQ(recA->Count("TriggerEnter Car"), 1) << "the other's solid body in our trigger";
  EXPECT_EQ(recA->Count("TriggerEnter Zone"), 2) << "our body in the other's trigger, and the two triggers";
  b->transform->SetPosition({10, 5, 0});
  Steps(2);
  EXPECT_EQ(recA->triggersInside, 0);
}

}  // namespace
}  // namespace kt
