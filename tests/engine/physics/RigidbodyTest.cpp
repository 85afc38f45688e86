/*
 * Drives rigid bodies through the fixture's world in whole fixed steps and compares the poses and
 * velocities that come out with numbers worked out by hand. A test builds its objects with the
 * fixture's helpers, advances time with Steps or Simulate, then reads back the transform and the
 * body. The tests that loop over cases or runs call Restart first, so bodies do not carry over
 * from one to the next. Resting heights get a margin for contact, while the replay test demands
 * exact equality.
 */
#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace ke;

namespace kt {
namespace {

using RigidbodyTest = PhysicsTest;

// Our integration: v_n = (v_{n-1} + g dt) / (1 + drag dt), then x_n = x_{n-1} + v_n dt.
TEST_F(RigidbodyTest, FallsUnderGravityAndDragAsTheClosedFormSays) {
  const float g = 9.81f;
  for (float drag : {0.0f, 0.5f, 4.0f, 18.0f}) {
    Restart();
    GameObject* box = CreateBox("Box", {0, 500, 0});
    Body(box)->drag = drag;
    const int n = 100;
    Steps(n);
    // Drag divides the new velocity instead of being subtracted from it, so a large value cannot
    // flip its sign: drag 18 with a 0.02 s step gives k = 1 / 1.36, about 0.735.
    const double k = 1.0 / (1.0 + drag * kDt);
    double v = 0.0, y = 500.0;
    for (int i = 0; i < n; ++i) {
      v = (v - g * kDt) * k;
      y += v * kDt;
    }
    EXPECT_NEAR(Body(box)->velocity().y, v, 1e-3) << "drag " << drag;
    EXPECT_NEAR(box->transform->position().y, y, 1e-2) << "drag " << drag;
    if (drag > 0.0f) {
      // The continuous closed form: v(t) = -(g/d)(1 - e^{-d t}).
      const double t = n * kDt;
      // Stepped and continuous results differ a little, hence the wide margin. For drag 0.5 after
      // 2 s the formula gives -19.62 * (1 - e^-1), about -12.40, and the stepped loop about
      // -12.37. Zero drag is kept out because the formula divides by it.
      const double vc = -(g / drag) * (1.0 - std::exp(-drag * t));
      EXPECT_NEAR(Body(box)->velocity().y, vc, std::fabs(vc) * 0.1 + 0.05) << "drag " << drag;
    }
  }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirRule) {
  struct Case {
    ForceMode mode;
    float expectedDv;  // for a push of 10 on a 2 kg body, one 0.02 s step
  };
  // Force and Impulse divide by the 2 kg mass, Force and Acceleration multiply by the step: the
  // results are 0.1, 0.2, 5 and 10 m/s.
  const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                        {ForceMode::Acceleration, 10.0f * 0.02f},
                        {ForceMode::Impulse, 10.0f / 2.0f},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    Restart();
    GameObject* box = CreateBox("Box", {0, 10, 0}, 2.0f);
    Rigidbody* rb = Body(box);
    rb->useGravity = false;
    rb->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4) << int(c.mode);
    Steps(5);  // a force lasts one step; impulses are not repeated
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4) << int(c.mode);
  }
}

TEST_F(RigidbodyTest, TorqueAndRelativeForceActInTheRightFrame) {
  GameObject* box = CreateBox("Box", {0, 10, 0}, 1.0f);
  Rigidbody* rb = Body(box);
  rb->useGravity = false;
  rb->angularDrag = 0.0f;
  box->transform->SetEulerAngles({0, 90, 0});  // forward is world +X
  rb->AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
  rb->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-3);
  EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-3);
  EXPECT_NEAR(rb->angularVelocity().y, 2.0f, 1e-3);
}

TEST_F(RigidbodyTest, BoxComesToRestOnAStaticFloorAndSleeps) {
  CreateFloor(0.0f);
  GameObject* box = CreateBox("Box", {0, 2, 0});
  Simulate(2.0f);
  EXPECT_NEAR(box->transform->position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(Body(box)->velocity()), 0.05f);
  Simulate(4.0f);
  EXPECT_TRUE(Body(box)->IsSleeping());
  // Waking is checked with no step in between, so the push itself must wake the body.
  Body(box)->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(Body(box)->IsSleeping());
}

TEST_F(RigidbodyTest, ShapesRestAtTheirSizeOnFloorAndTerrain) {
  CreateFloor(0.0f);
  GameObject* ball = CreateBall("Ball", {-3, 2, 0}, 0.25f);
  GameObject* capsule = Make("Capsule");
  capsule->transform->SetPosition({3, 3, 0});
  capsule->AddComponent<CapsuleCollider>()->height = 2.0f;  // upright, radius 0.5
  // A capsule free to tip could end on its side and rest at its radius, 0.5, instead of half its
  // height, 1.0.
  capsule->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
  GameObject* hull = Make("Hull");
  hull->transform->SetPosition({6, 3, 0});
  hull->AddComponent<MeshCollider>()->primitive = "Cube";
  hull->AddComponent<Rigidbody>();

  // A terrain 20 m up: ramp from 0 to 4 m high along x, flat along z.
  GameObject* terrain = Make("Terrain");
  terrain->transform->SetPosition({100, 20, 100});
  HeightField field;
  field.width = field.depth = 5;
  field.size = {40, 4, 40};
  // Samples go in row by row, x fastest, as fractions of size.y: column 1 holds 0.25, which is 1 m
  // of the 4 m range.
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 5; ++x) field.heights.push_back(float(x) / 4.0f);
  terrain->AddComponent<TerrainCollider>()->SetHeightField(field);
  GameObject* onTerrain = CreateBox("OnTerrain", {110, 30, 120}, 1.0f, glm::vec3(0.5f));
  // Only vertical movement stays free, so the box can neither slide down the ramp nor tilt to
  // match it.
  Body(onTerrain)->constraints = RigidbodyConstraints::FreezeAll & ~RigidbodyConstraints::FreezePositionY;

  Simulate(3.0f);
  EXPECT_NEAR(ball->transform->position().y, 0.25f, 0.03f);
  EXPECT_NEAR(capsule->transform->position().y, 1.0f, 0.03f);
  EXPECT_NEAR(hull->transform->position().y, 0.5f, 0.04f);
  // The box stands 10 m into the 40 m ramp, where the ground is 1 m up, and half its 0.5 m edge
  // adds 0.25. Its uphill edge meets ground 0.025 m higher, which the margin covers.
  EXPECT_NEAR(onTerrain->transform->position().y, 20.0f + 1.0f + 0.25f, 0.05f);
}

TEST_F(RigidbodyTest, AddedAndChangedAtRunTime) {
  CreateFloor(0.0f);
  GameObject* crate = Make("Crate");
  crate->transform->SetPosition({0, 5, 0});
  crate->AddComponent<BoxCollider>();
  Steps(10);
  EXPECT_FLOAT_EQ(crate->transform->position().y, 5.0f);  // static until it has a body

  Rigidbody* rb = crate->AddComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(crate->AddComponent<Rigidbody>(), nullptr);  // one per object
  Steps(10);
  EXPECT_LT(crate->transform->position().y, 5.0f);

  // Kinematic: gravity no longer moves it; code does.
  rb->isKinematic = true;
  crate->transform->SetPosition({0, 3, 0});
  Steps(10);
  EXPECT_FLOAT_EQ(crate->transform->position().y, 3.0f);
  rb->isKinematic = false;
  rb->useGravity = false;
  rb->mass = 4.0f;
  rb->AddForce({8, 0, 0}, ForceMode::Impulse);  // mass change seen at once
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4);

  // A teleport of a dynamic body keeps its velocity.
  crate->transform->SetPosition({50, 3, 0});
  Steps(1);
  // One step at 2 m/s covers 0.04 m, so x should be 50.04; a teleport that cleared the velocity
  // would leave it at 50.
  EXPECT_NEAR(crate->transform->position().x, 50.0f + 2.0f * kDt, 1e-3);

  Object::Destroy(rb);
  Steps(1);
  EXPECT_EQ(Body(crate), nullptr);
  const glm::vec3 p = crate->transform->position();
  Steps(10);
  EXPECT_EQ(crate->transform->position(), p);  // static again
}

TEST_F(RigidbodyTest, CentreOfMassComesFromTheCollidersOrIsSet) {
  GameObject* body = Make("Body");
  body->transform->SetPosition({0, 10, 0});
  auto* box = body->AddComponent<BoxCollider>();
  box->center = {0, 0, 1};
  Rigidbody* rb = body->AddComponent<Rigidbody>();
  EXPECT_NEAR(rb->centerOfMass().z, 1.0f, 1e-4);
  // An explicit centre replaces the one derived from the collider, and 10 - 0.5 gives the world
  // height of 9.5.
  rb->SetCenterOfMass({0, -0.5f, 0});
  EXPECT_NEAR(rb->worldCenterOfMass().y, 9.5f, 1e-4);
  rb->useGravity = false;
  Steps(5);
  EXPECT_NEAR(body->transform->position().y, 10.0f, 1e-4);  // the offset is kept when writing poses back
}

TEST_F(RigidbodyTest, BodyKeptAcrossASceneSwitchCarriesOn) {
  const std::string here = __FILE__;
  Engine::Get().SetAssetsRoot(here.substr(0, here.rfind('/')) + "/fixtures");
  GameObject* floor = CreateFloor(0.0f);
  Object::DontDestroyOnLoad(floor);
  GameObject* box = CreateBox("Kept", {0, 3, 0});
  Object::DontDestroyOnLoad(box);
  CreateBox("Dropped", {5, 3, 0});
  Steps(5);
  ASSERT_TRUE(Engine::Get().LoadSceneNow("PhysicsEmpty"));
  EXPECT_EQ(GameObject::Find("Dropped"), nullptr);
  Simulate(2.0f);
  EXPECT_NEAR(box->transform->position().y, 0.5f, 0.03f);  // fell onto the kept floor
  RaycastHit hit;
  // The ray meets the box before the floor below it, so this hit shows that the box's collider
  // still answers queries after the switch.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject, box);
}

TEST_F(RigidbodyTest, SameSceneGivesTheSameTrajectory) {
  auto run = [this] {
    Restart();
    CreateFloor(0.0f);
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 12; ++i)
      boxes.push_back(
          CreateBox("B" + std::to_string(i), {0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.1f * float(i)}));
    Simulate(2.0f);
    // Positions are copied out because the next run's Restart takes the boxes away.
    std::vector<glm::vec3> out;
    for (auto* b : boxes) out.push_back(b->transform->position());
    return out;
  };
  const auto first = run();
  const auto second = run();
  ASSERT_EQ(first.size(), second.size());
  // Equality is exact, so a change in body order or arithmetic order that shifts even the last bit
  // of a coordinate fails here.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

}  // namespace
}  // namespace kt
