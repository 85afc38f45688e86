/*
 * Sets poses in one form and reads them back in another, to pin down the rotation and parenting
 * rules of Transform. Angles are in degrees, forward is +Z, up is +Y, and positive yaw turns
 * forward towards +X. Each test builds its own objects through the fixture. Results are compared
 * with a tolerance because they pass through float rotations.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace ke;

namespace {

class TransformTest : public kt::EngineTest {};

// Compares each component by absolute difference. Angles get no wrap-around, so 359.9999 does not
// match 0.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

// Euler in, expected read-back (0..360) and where forward points.
struct EulerCase {
  glm::vec3 euler;
  glm::vec3 readBack;
  glm::vec3 forward;
};

TEST_F(TransformTest, EulerAnglesFollowTheGameConvention) {
  // Forward is (sin yaw * cos pitch, -sin pitch, cos yaw * cos pitch). For {10, 20, 30} that is
  // 0.342 * 0.985 = 0.3368, then -0.1736, then 0.940 * 0.985 = 0.9254; roll has no part in it.
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
      {{0, 90, 0}, {0, 90, 0}, {1, 0, 0}},      // yaw right
      {{0, -90, 0}, {0, 270, 0}, {-1, 0, 0}},   // negative reads back in 0..360
      {{30, 0, 0}, {30, 0, 0}, {0, -0.5f, 0.866f}},  // positive pitch looks down
      {{-30, 0, 0}, {330, 0, 0}, {0, 0.5f, 0.866f}},
      {{0, 0, 45}, {0, 0, 45}, {0, 0, 1}},      // roll keeps forward
      {{10, 20, 30}, {10, 20, 30}, {0.3368f, -0.1736f, 0.9254f}},
      {{0, 450, 0}, {0, 90, 0}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    GameObject* go = Make();
    go->transform->SetEulerAngles(c.euler);
    EXPECT_TRUE(Near(go->transform->eulerAngles(), c.readBack)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    EXPECT_TRUE(Near(go->transform->forward(), c.forward, 2e-3f)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
}

TEST_F(TransformTest, ZThenXThenYOrder) {
  // Roll applies first, then pitch, then yaw: up after (0,90,90) points along -Z... check via composition.
  GameObject* go = Make();
  go->transform->SetEulerAngles({0, 90, 90});
  // Roll 90 turns up into -X; yaw 90 then turns -X into +Z.
  EXPECT_TRUE(Near(go->transform->up(), {0, 0, 1}));
}

TEST_F(TransformTest, ParentingKeepsOrDropsWorldPose) {
  GameObject* parent = Make("P");
  parent->transform->SetPosition({10, 0, 0});
  parent->transform->SetEulerAngles({0, 90, 0});
  GameObject* child = Make("C");
  child->transform->SetPosition({10, 0, 5});
  child->transform->SetParent(parent->transform, true);
  EXPECT_TRUE(Near(child->transform->position(), {10, 0, 5}));
  // The child is 5 along world +Z from the parent. A yaw of 90 turns local -X into world +Z, so
  // the local offset is (-5, 0, 0).
  EXPECT_TRUE(Near(child->transform->localPosition(), {-5, 0, 0}));
  GameObject* other = Make("O");
  other->transform->SetLocalPosition({0, 0, 1});
  other->transform->SetParent(parent->transform, false);
  // The local (0, 0, 1) is kept, and the parent's yaw turns it into world +X: 10 + 1 = 11.
  EXPECT_TRUE(Near(other->transform->position(), {11, 0, 0}));
  EXPECT_EQ(parent->transform->Find("C"), child->transform);
  EXPECT_EQ(parent->transform->GetChild(1), other->transform);
  EXPECT_TRUE(Near(parent->transform->InverseTransformPoint(parent->transform->TransformPoint({1, 2, 3})), {1, 2, 3}));
}

TEST_F(TransformTest, LookAtAndRotate) {
  GameObject* go = Make();
  go->transform->LookAt(glm::vec3(0, 0, -10));
  EXPECT_TRUE(Near(go->transform->forward(), {0, 0, -1}));
  // Back to identity (w comes first), so that the next result comes from Rotate alone.
  go->transform->SetRotation(glm::quat(1, 0, 0, 0));
  go->transform->Rotate({0, 90, 0});
  EXPECT_TRUE(Near(go->transform->eulerAngles(), {0, 90, 0}));
  go->transform->SetForward({1, 0, 0});
  EXPECT_TRUE(Near(go->transform->forward(), {1, 0, 0}));
}

}  // namespace
