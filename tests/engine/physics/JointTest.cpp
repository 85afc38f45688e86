#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace ke;

namespace kt {
namespace {

// Moves its kinematic body along x each fixed step.
class Mover : public Component {
 public:
  float speed = 2.0f;
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    rb->MovePosition(rb->position() + glm::vec3(speed * Time::fixedDeltaTime, 0, 0));
  }
};

using JointTest = PhysicsTest;

TEST_F(JointTest, FixedJointCarriesABox) {
  GameObject* hook = CreateBox("Hook", {0, 5, 0}, 1.0f, glm::vec3(0.3f));
  Body(hook)->isKinematic = true;
  hook->AddComponent<Mover>();
  GameObject* cargo = CreateBox("Cargo", {0, 4, 0}, 50.0f);
  auto* joint = cargo->AddComponent<FixedJoint>();
  joint->connectedBody = Body(hook);
  Simulate(2.0f);
  const glm::vec3 offset = cargo->transform->position() - hook->transform->position();
  EXPECT_GT(hook->transform->position().x, 3.5f);
  EXPECT_NEAR(offset.x, 0.0f, 0.05f);
  EXPECT_NEAR(offset.y, -1.0f, 0.05f);

  Object::Destroy(joint);
  Simulate(1.0f);
  EXPECT_LT(cargo->transform->position().y, 0.0f);  // let go
}

TEST_F(JointTest, WorldJointHoldsUntilItBreaks) {
  GameObject* a = CreateBox("Held", {0, 5, 0}, 2.0f);
  a->AddComponent<FixedJoint>();  // to the world
  GameObject* b = CreateBox("Weak", {5, 5, 0}, 20.0f);
  auto* weak = b->AddComponent<FixedJoint>();
  weak->breakForce = 50.0f;  // less than its weight
  Ref<FixedJoint> weakRef(weak);
  Simulate(1.0f);
  EXPECT_NEAR(a->transform->position().y, 5.0f, 0.02f);
  EXPECT_LT(b->transform->position().y, 3.0f);
  EXPECT_FALSE(weakRef);  // a broken joint is destroyed
}

class LadderTest : public PhysicsTest {
 protected:
  GameObject* Segment(const std::string& name, float y, Rigidbody* above) {
    GameObject* s = CreateBox(name, {0, y, 0}, 2.0f, {0.2f, 1.0f, 0.2f});
    auto* hinge = s->AddComponent<HingeJoint>();
    hinge->anchor = {0, 0.5f, 0};
    hinge->axis = {1, 0, 0};
    hinge->connectedBody = above;
    return s;
  }
  // Gap between a segment's top and the bottom of the one above.
  static float Gap(GameObject* lower, GameObject* upper) {
    return glm::length(lower->transform->TransformPoint({0, 0.5f, 0}) -
                       upper->transform->TransformPoint({0, -0.5f, 0}));
  }
};

TEST_F(LadderTest, ThreeHingedSegmentsShortenedAndGrownAtRunTime) {
  GameObject* top = CreateBox("Top", {0, 10, 0}, 2.0f, {0.2f, 1.0f, 0.2f});
  Body(top)->isKinematic = true;
  GameObject* mid = Segment("Mid", 9, Body(top));
  GameObject* low = Segment("Low", 8, Body(mid));
  Body(low)->SetVelocity({0, 0, 2});  // set it swinging
  Simulate(2.0f);
  EXPECT_LT(Gap(mid, top), 0.05f);
  EXPECT_LT(Gap(low, mid), 0.05f);
  EXPECT_GT(std::fabs(low->transform->position().z), 0.01f);

  // Wind in: the top goes, the one below becomes the held top.
  Object::Destroy(top);
  Body(mid)->isKinematic = true;
  Simulate(2.0f);
  EXPECT_NEAR(mid->transform->position().y, 9.0f, 0.2f);
  EXPECT_LT(Gap(low, mid), 0.05f);

  // Let out: a new top above, the held one hinged to it and released.
  GameObject* fresh = CreateBox("Fresh", {0, 10, 0}, 2.0f, {0.2f, 1.0f, 0.2f});
  Body(fresh)->isKinematic = true;
  mid->transform->SetPositionAndRotation({0, 9, 0}, glm::quat(1, 0, 0, 0));
  mid->GetComponent<HingeJoint>()->connectedBody = Body(fresh);
  Body(mid)->isKinematic = false;
  Simulate(2.0f);
  EXPECT_LT(Gap(mid, fresh), 0.05f);
  EXPECT_LT(Gap(low, mid), 0.05f);

  // Destroying a middle body drops the link below it: that segment falls free.
  Object::Destroy(mid);
  Simulate(1.0f);
  EXPECT_LT(low->transform->position().y, 5.0f);
}

}  // namespace
}  // namespace kt
