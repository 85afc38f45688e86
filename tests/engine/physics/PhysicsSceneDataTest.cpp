/*
 * Feeds scene JSON through the loader and checks first the component fields, then how the loaded
 * bodies behave. Load builds the object trees into the active scene and activates them, after
 * which tests find objects by name. Simulating comes last, since the joint and the wheel prove
 * themselves only by holding up under gravity. A second case makes sure that bad data is refused
 * with a useful message.
 */
#include <nlohmann/json.hpp>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace ke;
using nlohmann::json;

namespace kt {
namespace {

class PhysicsSceneDataTest : public PhysicsTest {
 protected:
  bool Load(const json& doc) {
    std::vector<GameObject*> roots;
    // Activation waits until the whole document has been built. On failure nothing is activated
    // here, and the loader's message stays in error for the test to read.
    if (!SceneLoader::BuildSceneJson(doc, "Physics.json", *Engine::Get().activeScene(), roots, error)) return false;
    Engine::Get().ActivateTrees(roots);
    return true;
  }
  std::string error;
};

// The arm sits 0.5 m from the hips and its anchor is 0.3 m back, so the joint lies 0.2 m from the
// hips' centre, the shoulder point measured below. The hips are kinematic and hold the limb in the
// air.
TEST_F(PhysicsSceneDataTest, RagdollLimbAndWheelFromSceneData) {
  ASSERT_TRUE(Load(json::parse(R"({ "objects": [
    { "name": "Ground", "layer": 9, "position": [0, -0.5, 0], "components": [
      { "class": "BoxCollider", "size": [50, 1, 50],
        "material": { "name": "Asphalt", "dynamicFriction": 0.9, "staticFriction": 1.0 } } ] },
    { "name": "Hips", "position": [0, 5, 0], "components": [
      { "class": "CapsuleCollider", "radius": 0.2, "height": 0.6, "direction": 1 },
      { "class": "Rigidbody", "mass": 10, "isKinematic": true, "angularDrag": 0.5 } ],
      "children": [
      { "name": "Arm", "position": [0.5, 0, 0], "components": [
        { "class": "BoxCollider", "size": [0.6, 0.15, 0.15] },
        { "class": "Rigidbody", "mass": 2, "drag": 0.05 },
        { "class": "CharacterJoint", "connectedBody": "Hips", "anchor": [-0.3, 0, 0], "axis": [1, 0, 0],
          "swingAxis": [0, 0, 1], "lowTwistLimit": { "limit": -30 }, "highTwistLimit": { "limit": 30 },
          "swing1Limit": { "limit": 60 }, "swing2Limit": { "limit": 45 } } ] } ] },
    { "name": "Cart", "position": [10, 1, 0], "components": [
      { "class": "BoxCollider", "size": [1, 0.4, 2] },
      { "class": "Rigidbody", "mass": 300, "constraints": 112 } ],
      "children": [
      { "name": "Wheel", "position": [0, 0, 0], "components": [
        { "class": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.2,
          "suspensionSpring": { "spring": 20000, "damper": 2000, "targetPosition": 0.5 },
          "sidewaysFriction": { "extremumSlip": 0.25, "stiffness": 2 } } ] } ] }
  ] })")))
      << error;
  GameObject* arm = GameObject::Find("Arm");
  auto* joint = arm->GetComponent<CharacterJoint>();
  ASSERT_NE(joint, nullptr);
  // The scene refers to the body by its object's name, and loading must turn that into the actual
  // Rigidbody.
  EXPECT_EQ(joint->connectedBody.get(), GameObject::Find("Hips")->GetComponent<Rigidbody>());
  EXPECT_FLOAT_EQ(joint->swing1Limit.limit, 60.0f);
  EXPECT_FLOAT_EQ(joint->lowTwistLimit.limit, -30.0f);
  auto* wheel = GameObject::Find("Wheel")->GetComponent<WheelCollider>();
  EXPECT_FLOAT_EQ(wheel->suspensionSpring.spring, 20000.0f);
  EXPECT_FLOAT_EQ(wheel->sidewaysFriction.stiffness, 2.0f);
  // The scene sets two keys of this friction curve and leaves this one out.
  EXPECT_FLOAT_EQ(wheel->sidewaysFriction.asymptoteSlip, 0.5f);  // unset keys keep their defaults
  // The scene writes the constraints as the plain number 112, which has to arrive as this value.
  EXPECT_EQ(GameObject::Find("Cart")->GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::FreezeRotation);

  Simulate(2.0f);
  // The limb hangs from the held hips within its cone, not on the ground.
  const glm::vec3 shoulder = GameObject::Find("Hips")->transform->TransformPoint({0.2f, 0, 0});
  EXPECT_LT(glm::length(arm->transform->TransformPoint({-0.3f, 0, 0}) - shoulder), 0.15f);
  // The arm's centre hangs at most 0.3 m below the shoulder at y = 5, so about 4.7. Without the
  // joint, two seconds of falling would take it to the ground.
  EXPECT_GT(arm->transform->position().y, 4.0f);
  // The cart stands on its one wheel (rotation frozen), and the hit names the ground's material.
  WheelHit hit;
  // The wheel's radius of 0.3 m reaches below the cart's box, which ends 0.2 m under its centre,
  // so the wheel and not the box meets the ground.
  ASSERT_TRUE(wheel->GetGroundHit(hit));
  EXPECT_EQ(hit.collider->material.name, "Asphalt");
  EXPECT_NEAR(hit.collider->material.dynamicFriction, 0.9f, 1e-6);
}

// A misspelled key must fail the load instead of leaving a default size behind, and the message
// must contain the key so that it can be found in the data.
TEST_F(PhysicsSceneDataTest, UnknownFieldIsALoadError) {
  EXPECT_FALSE(Load(json::parse(R"({ "objects": [
    { "name": "Box", "components": [ { "class": "BoxCollider", "sise": [1, 1, 1] } ] } ] })")));
  EXPECT_NE(error.find("sise"), std::string::npos) << error;
}

}  // namespace
}  // namespace kt
