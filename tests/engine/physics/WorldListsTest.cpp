// The world's lists after objects leave in the middle of them: the rest keep
// touching, counts stay right, and bodies still write back parents first.
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace ke;

namespace kt {
namespace {

using WorldListsTest = PhysicsTest;
using Seq = std::vector<std::string>;

TEST_F(WorldListsTest, BoxesLeavingAmongOthersEndOnlyTheirOwnPairs) {
  GameObject* floor = CreateFloor(0.0f);
  auto* floorRec = floor->AddComponent<ContactRecorder>();
  std::vector<GameObject*> boxes;
  std::vector<ContactRecorder*> recs;
  for (int i = 0; i < 6; ++i) {
    boxes.push_back(CreateBox("Box" + std::to_string(i), {float(i) * 3.0f, 0.5f, 0}));
    recs.push_back(boxes.back()->AddComponent<ContactRecorder>());
  }
  Simulate(0.5f);
  PhysicsWorld* world = PhysicsWorld::Of(floor);
  ASSERT_EQ(world->touchingPairCount(), 6u);
  Object::Destroy(boxes[1]);
  Object::Destroy(boxes[3]);
  boxes[4]->GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(world->colliderCount(), 4u);  // floor, boxes 0, 2, 5
  EXPECT_EQ(world->bodyCount(), 4u);      // box 4 keeps its body, colliderless
  for (const char* gone : {"Box1", "Box3", "Box4"}) EXPECT_EQ(floorRec->Count(std::string("CollisionExit ") + gone), 1) << gone;
  EXPECT_EQ(recs[4]->Sequence().back(), "CollisionExit Floor");
  for (int i : {0, 2, 5}) EXPECT_EQ(recs[size_t(i)]->Sequence(), (Seq{"CollisionEnter Floor", "CollisionStay Floor"})) << i;

  // Newcomers after the holes join and touch like the first ones.
  GameObject* late = CreateBox("Late", {9.0f, 0.5f, 3.0f});
  auto* lateRec = late->AddComponent<ContactRecorder>();
  boxes[4]->GetComponent<BoxCollider>()->SetEnabled(true);
  Simulate(0.2f);
  EXPECT_EQ(lateRec->Sequence(), (Seq{"CollisionEnter Floor", "CollisionStay Floor"}));
  EXPECT_EQ(world->touchingPairCount(), 5u);
  EXPECT_EQ(world->colliderCount(), 6u);
}

// A parent body joining after its child's still moves first, so the child is
// not carried along by its parent's move on top of its own.
TEST_F(WorldListsTest, ParentJoiningAfterItsChildStillWritesBackFirst) {
  for (bool holeFirst : {false, true}) {
    Restart();
    if (holeFirst) {
      Object::Destroy(CreateBox("Gone", {50, 50, 50}));
      Steps(1);
    }
    GameObject* parent = Make("Parent");
    parent->transform->SetPosition({0, 20, 0});
    parent->AddComponent<BoxCollider>();
    GameObject* child = Make("Child");
    child->transform->SetParent(parent->transform, false);
    child->transform->SetLocalPosition({0, 3, 0});
    child->AddComponent<BoxCollider>();
    child->AddComponent<Rigidbody>();
    parent->AddComponent<Rigidbody>();
    Simulate(0.5f);
    EXPECT_LT(parent->transform->position().y, 19.0f) << holeFirst;
    EXPECT_NEAR(child->transform->position().y - parent->transform->position().y, 3.0f, 0.02f) << holeFirst;
  }
}

}  // namespace
}  // namespace kt
