/*
 * Builds small scenes, steps them, and compares the callbacks that recorders on both objects
 * logged with what the geometry should give. A case usually places the objects, attaches its
 * recorders, runs the time a fall or an approach needs, then reads events, counts or the last
 * collision. Several cases go on to change the scene while objects touch, by moving, disabling,
 * destroying or switching layers, and expect the matching exit. Recorders must be attached before
 * the contact whose enter is checked, and collision details read before a later callback
 * overwrites them.
 */
#include "tests/engine/physics/PhysicsFixture.h"

using namespace ke;

namespace kt {
namespace {

using ContactTest = PhysicsTest;
using Seq = std::vector<std::string>;

// The box's bottom starts 0.5 m above the floor and needs about 0.32 s to fall, so one second
// leaves time for the enter and a run of stays.
TEST_F(ContactTest, BoxOnFloorEntersStaysAndExits) {
  GameObject* floor = CreateFloor(0.0f);
  GameObject* box = CreateBox("Box", {0, 1.0f, 0});
  auto* rec = box->AddComponent<ContactRecorder>();
  auto* floorRec = floor->AddComponent<ContactRecorder>();
  Simulate(1.0f);
  ASSERT_EQ(rec->Sequence(), (Seq{"CollisionEnter Floor", "CollisionStay Floor"}));
  EXPECT_EQ(floorRec->Sequence(), (Seq{"CollisionEnter Box", "CollisionStay Box"}));
  // This is a reference into the recorder, not a copy, so its fields must be read before the steps
  // below: the exit callback overwrites lastCollision.
  const Collision& c = rec->lastCollision;
  EXPECT_EQ(c.thisCollider, box->GetComponent<BoxCollider>());
  // The floor has no Rigidbody, so the box sees a null body here, while the floor's own record
  // names the box's body.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.gameObject, floor);
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3);  // from the floor toward the box
  EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.03f);
  EXPECT_NEAR(floorRec->lastCollision.contacts[0].normal.y, -1.0f, 1e-3);
  EXPECT_EQ(floorRec->lastCollision.rigidbody, Body(box));

  // The jump lifts the box's bottom to 4.5 m, clear of the floor, so a single step is enough to
  // end the contact.
  box->transform->SetPosition({0, 5, 0});
  Steps(1);
  EXPECT_EQ(rec->Sequence().back(), "CollisionExit Floor");
  EXPECT_EQ(rec->Count("CollisionEnter Floor"), 1);
}

// The foot has no Rigidbody of its own, so its collider belongs to the parent's body. With the
// foot resting on the floor, the body's own box still ends 0.75 m above it, so the body's floor
// events come through the child.
TEST_F(ContactTest, ChildColliderReportsToBodyAndChildWithItsOwnCollider) {
  CreateFloor(0.0f);
  GameObject* body = CreateBox("Body", {0, 2, 0});
  GameObject* foot = Make("Foot");
  foot->transform->SetParent(body->transform);
  foot->transform->SetLocalPosition({0, -1.0f, 0});
  auto* footBox = foot->AddComponent<BoxCollider>();
  footBox->size = glm::vec3(0.5f);
  auto* bodyRec = body->AddComponent<ContactRecorder>();
  auto* footRec = foot->AddComponent<ContactRecorder>();
  Simulate(1.5f);
  ASSERT_GE(bodyRec->Count("CollisionEnter Floor"), 1);
  EXPECT_EQ(footRec->Count("CollisionEnter Floor"), 1);
  EXPECT_EQ(footRec->lastCollision.thisCollider, footBox);
  EXPECT_EQ(footBox->attachedRigidbody(), Body(body));
  // The foot holds the body up: it rests on its 0.5 m box.
  EXPECT_NEAR(body->transform->position().y, 1.25f, 0.05f);
}

// The zone spans y 4 to 6. The ball of radius 0.5 touches it after falling 1.5 m, about 0.55 s,
// and leaves once its centre is below 3.5, at about 0.96 s, so two seconds cover the whole
// passage.
TEST_F(ContactTest, BallFallingThroughTriggerEntersStaysExits) {
  GameObject* zone = CreateTrigger("Zone", {0, 5, 0}, {4, 2, 4});
  GameObject* ball = CreateBall("Ball", {0, 8, 0});
  auto* ballRec = ball->AddComponent<ContactRecorder>();
  auto* zoneRec = zone->AddComponent<ContactRecorder>();
  Simulate(2.0f);
  EXPECT_EQ(ballRec->Sequence(), (Seq{"TriggerEnter Zone", "TriggerStay Zone", "TriggerExit Zone"}));
  EXPECT_EQ(zoneRec->Sequence(), (Seq{"TriggerEnter Ball", "TriggerStay Ball", "TriggerExit Ball"}));
  EXPECT_LT(ball->transform->position().y, 0.0f);  // triggers do not stop anything
}

TEST_F(ContactTest, LeavingTheWorldInsideATriggerRaisesTheExit) {
  CreateFloor(0.0f);
  GameObject* zone = CreateTrigger("Zone", {0, 1, 0}, {10, 2, 10});
  auto* zoneRec = zone->AddComponent<ContactRecorder>();
  GameObject* a = CreateBox("A", {0, 0.5f, 0});
  GameObject* b = CreateBox("B", {3, 0.5f, 0});
  GameObject* c = CreateBox("C", {-3, 0.5f, 0});
  Simulate(0.5f);
  // The static floor also touches the zone's lower face, but it must not count: the three are the
  // boxes.
  EXPECT_EQ(zoneRec->triggersInside, 3);

  a->GetComponent<BoxCollider>()->SetEnabled(false);  // the count drops at once
  EXPECT_EQ(zoneRec->triggersInside, 2);
  // Leaving is reported inside the call, but coming back needs a step, because the new overlap is
  // found by the simulation.
  a->GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(zoneRec->triggersInside, 3);

  b->SetActive(false);
  EXPECT_EQ(zoneRec->triggersInside, 2);
  // Destroy is deferred, so unlike the two calls above the count is read after a step.
  Object::Destroy(c);
  Steps(1);
  EXPECT_EQ(zoneRec->triggersInside, 1);
  // More steps would expose an exit raised twice for one box, which would pull the counter below
  // 1.
  Steps(5);
  EXPECT_EQ(zoneRec->triggersInside, 1);

  // Destroying the trigger ends its overlaps on the other side too.
  auto* aRec = a->AddComponent<ContactRecorder>();
  // A was inside before this recorder existed, so the check below counts exit events and does not
  // rely on triggersInside.
  Steps(1);
  Object::Destroy(zone);
  Steps(1);
  EXPECT_EQ(aRec->Count("TriggerExit Zone"), 1);
}

TEST_F(ContactTest, LayerMatrixSwitchedWhileTouching) {
  CreateFloor(0.0f, 10);
  GameObject* box = CreateBox("Box", {0, 0.5f, 0}, 1.0f, glm::vec3(1.0f), 9);
  auto* rec = box->AddComponent<ContactRecorder>();
  Simulate(0.5f);
  ASSERT_EQ(rec->Count("CollisionEnter Floor"), 1);

  Physics::IgnoreLayerCollision(9, 10);
  // Asked with the layers swapped, to show that the matrix is symmetric.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
  Steps(1);
  EXPECT_EQ(rec->Sequence().back(), "CollisionExit Floor");
  Simulate(1.0f);
  EXPECT_LT(box->transform->position().y, -1.0f);  // fell through

  Physics::IgnoreLayerCollision(9, 10, false);
  // Placed at x = 5, away from the first box, which is by now below the slab and cannot show that
  // collisions are back on.
  GameObject* second = CreateBox("Second", {5, 1.0f, 0}, 1.0f, glm::vec3(1.0f), 9);
  Simulate(1.0f);
  EXPECT_NEAR(second->transform->position().y, 0.5f, 0.03f);
}

// The balls' surfaces are 3 m apart and close at 10 m/s, so they meet after about 0.3 s, or 15
// steps. Gravity is off to keep the hit along x.
TEST_F(ContactTest, HeadOnHitReportsRelativeVelocityFromBeforeTheStep) {
  GameObject* left = CreateBall("Left", {-2, 5, 0});
  GameObject* right = CreateBall("Right", {2, 5, 0});
  for (auto* go : {left, right}) Body(go)->useGravity = false;
  Body(left)->SetVelocity({5, 0, 0});
  Body(right)->SetVelocity({-5, 0, 0});
  auto* lRec = left->AddComponent<ContactRecorder>();
  auto* rRec = right->AddComponent<ContactRecorder>();
  // Stepping one at a time stops at the first event, so lastCollision still holds the enter and
  // not a later stay or exit. The limit of 100 ends the loop if they never meet.
  for (int i = 0; i < 100 && lRec->events.empty(); ++i) Steps(1);
  ASSERT_EQ(lRec->Sequence().front(), "CollisionEnter Right");
  const Collision& l = lRec->lastCollision;
  EXPECT_NEAR(l.relativeVelocity.x, -10.0f, 1e-3);  // the other's velocity minus this one's
  EXPECT_NEAR(rRec->lastCollision.relativeVelocity.x, 10.0f, 1e-3);
  EXPECT_NEAR(l.contacts[0].normal.x, -1.0f, 1e-2);
  EXPECT_LT(l.impulse.x, 0.0f);  // pushed back
  EXPECT_GT(rRec->lastCollision.impulse.x, 0.0f);
  EXPECT_EQ(l.rigidbody, Body(right));
}

// Destroys whatever hits its object from inside the callback, either deferred or on the spot, so
// that contact delivery has to cope with an object vanishing midway.
class DestroyOnHit : public Component {
 public:
  bool immediate = false;
  void OnCollisionEnter(const Collision& c) override {
    if (immediate)
      Object::DestroyImmediate(c.gameObject);
    else
      Object::Destroy(c.gameObject);
  }
};

TEST_F(ContactTest, BodiesDestroyedInACallbackGoSafely) {
  for (bool immediate : {false, true}) {
    Restart();
    GameObject* floor = CreateFloor(0.0f);
    floor->AddComponent<DestroyOnHit>()->immediate = immediate;
    auto* floorRec = floor->AddComponent<ContactRecorder>();
    GameObject* box = CreateBox("Box", {0, 1, 0});
    auto* rec = box->AddComponent<ContactRecorder>();
    // A Ref turns false once its object is destroyed, which the raw pointer cannot show.
    Ref<GameObject> alive(box);
    (void)rec;
    Simulate(1.0f);
    EXPECT_FALSE(alive) << immediate;
    EXPECT_EQ(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f), true);  // the floor is still there
    // The bound is an upper one: the box may be gone before the floor's recorder is called, but it
    // must not enter twice.
    EXPECT_LE(floorRec->Count("CollisionEnter Box"), 1);
  }
}

// The platform's bottom lies exactly on the floor, yet a kinematic body against a static one gives
// no collision. The crate then falls 0.5 m onto the platform's top at y = 1 and does give one.
TEST_F(ContactTest, KinematicBodiesReportOnlyAgainstDynamicOnes) {
  CreateFloor(0.0f);
  GameObject* platform = CreateBox("Platform", {0, 0.5f, 0}, 1.0f, {4, 1, 4});
  Body(platform)->isKinematic = true;
  auto* rec = platform->AddComponent<ContactRecorder>();
  Simulate(0.5f);
  EXPECT_EQ(rec->Count("CollisionEnter Floor"), 0);
  CreateBox("Crate", {0, 2, 0});
  Simulate(1.0f);
  EXPECT_EQ(rec->Count("CollisionEnter Crate"), 1);
}

}  // namespace
}  // namespace kt
