// Game camera: presets per control kind, the first placement and the focus
// glide, the obstruction cast against a wall, the player's orbit.
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "game/core/Config.h"
#include "game/player/CameraMove.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/PlaceholderVehicle.h"
#include "tests/support/GameFixture.h"

namespace {

using nlohmann::json;
using PC = kv::Config::PlayerControlEnum;

// Checks the chase camera's settings and its distance keeping on a small scene of one car and one
// camera. SetUp only builds and links the objects; each test then picks a control kind through
// Focus, or calls the camera directly, and advances frames before reading the result. Walls are
// added during a test to block the view behind the car. The car's body and the walls differ by
// layer, which decides whether they stop the camera.
class CameraMoveTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    // InitDistance 20 is far from the vehicle's default of 9, so easing from one to the other is
    // easy to measure. The body collider is on layer 8, to show that the car does not block its
    // own camera.
    json doc = json::parse(R"({ "objects": [
      { "name": "Car", "children": [ { "name": "Model", "layer": 8,
        "components": [
          { "class": "BoxCollider", "center": [0, 0.75, 0], "size": [2, 1.5, 4.5] },
          { "class": "PlaceholderVehicle", "kind": 1, "CameraPostions": ["Car/Model/View"],
            "CAMERA_DistanceDefault": 9, "CAMERA_AngleDefault": 15, "CAMERA_VectorUP": 1.2,
            "CAMERA_maxAngleCamFollowPitch": [25, -25], "CAMERA_NEARCLIP": 0.7 } ],
        "children": [ { "name": "View", "position": [0, 2, 1] } ] } ] },
      { "name": "Camera", "components": [ { "class": "Camera" },
        { "class": "CameraMove", "InitDistance": 20, "CAR_minAngle": [-30, 40], "AIRPLANE_minAngle": [-60, 60],
          "CHAR_minAngle": [-45, 45] } ] }
    ] })");
    std::vector<ke::GameObject*> roots;
    std::string err;
    ASSERT_TRUE(ke::SceneLoader::BuildSceneJson(doc, "Camera.json", *ke::Engine::Get().activeScene(), roots, err))
        << err;
    ke::Engine::Get().ActivateTrees(roots);
    car = ke::GameObject::Find("Model")->GetComponent<kv::PlaceholderVehicle>();
    cam = kv::Config::MyCamera.get();
    // The control hub only holds the controlled vehicle here.
    hub = Make("Control")->AddComponent<kv::ControlManager>();
    hub->SetEnabled(false);
    hub->MyVehicle = car;
  }
  // Sets the global control kind before telling the camera, so the two agree when the camera picks
  // its preset.
  void Focus(PC kind, bool init) {
    kv::Config::PlayerControl = kind;
    cam->ChangeFocusCam(kind, init);
  }
  // Builds a wall 20 wide, 10 high and 0.5 thick, centred on z. For z = -4 the face toward the car
  // is at -3.75. Returns null if nothing was built.
  ke::GameObject* Wall(int layer, float z) {
    json doc = {{"objects",
                 json::array({{{"name", "Wall"},
                               {"layer", layer},
                               {"position", {0, 2, z}},
                               {"components", json::array({{{"class", "BoxCollider"}, {"size", {20, 10, 0.5}}}})}}})}};
    std::vector<ke::GameObject*> roots;
    std::string err;
    // EXPECT rather than ASSERT, since gtest's fatal checks cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(ke::SceneLoader::BuildSceneJson(doc, "Wall.json", *ke::Engine::Get().activeScene(), roots, err)) << err;
    ke::Engine::Get().ActivateTrees(roots);
    return roots.empty() ? nullptr : roots.front();
  }

  kv::PlaceholderVehicle* car = nullptr;
  kv::CameraMove* cam = nullptr;
  kv::ControlManager* hub = nullptr;
};

TEST_F(CameraMoveTest, RegistersItselfAndStartsWithTheCarPitchLimits) {
  ASSERT_NE(cam, nullptr);
  // No focus has been set yet, so these limits come from the camera's own start.
  EXPECT_EQ(cam->maxAngleCamFollowPitch, cam->CAR_maxAngleCamFollowPitch);
  EXPECT_EQ(cam->thisCam.get(), cam->GetComponent<ke::Camera>());
}

TEST_F(CameraMoveTest, PresetsPerControlKind) {
  // The order of the cases matters: the character preset leaves the pitch limits alone, so it
  // shows those of the boat before it. Its target is empty because the scene has no officer. The
  // car takes its pitch limits from the camera, the aircraft and the boat from the vehicle.
  struct Case {
    PC kind;
    const char* target;  // object name of the followed transform
    float goalDistance, vectorUP, damping, nearClip;
    glm::vec2 minAngle, pitch;
  } cases[] = {
      {PC::Car, "Model", 9, 1.2f, 0.05f, 0.7f, {-30, 40}, {50, -90}},
      {PC::Airplane, "View", 9, 1.2f, 0.05f, 0.7f, {-60, 60}, {25, -25}},
      {PC::Helicopter, "View", 9, 1.2f, 0.05f, 0.7f, {-60, 60}, {25, -25}},
      {PC::Boat, "View", 9, 1.2f, 0.05f, 0.7f, {-60, 60}, {25, -25}},
      {PC::Character, "", 4, 1.6f, 0.025f, 0.4f, {-45, 45}, {25, -25}},  // pitch limits unchanged
  };
  for (const Case& c : cases) {
    // A turned view and a running shake are put in first, so the checks below prove that a change
    // of focus clears them.
    cam->rotateView = glm::vec3(5, 5, 5);
    cam->isShaking = true;
    Focus(c.kind, false);
    const std::string where = std::to_string(int(c.kind));
    EXPECT_EQ(cam->target ? cam->target->gameObject->name : std::string(), c.target) << where;
    EXPECT_FLOAT_EQ(cam->goalDistance, c.goalDistance) << where;
    EXPECT_FLOAT_EQ(cam->goalVectorUP, c.vectorUP) << where;
    EXPECT_FLOAT_EQ(cam->rotationDamping, c.damping) << where;
    EXPECT_FLOAT_EQ(cam->thisCam->nearClipPlane, c.nearClip) << where;
    EXPECT_EQ(cam->minAngle, c.minAngle) << where;
    EXPECT_EQ(cam->maxAngleCamFollowPitch, c.pitch) << where;
    EXPECT_EQ(cam->rotateView, glm::vec3(0.0f)) << where;
    EXPECT_FALSE(cam->isShaking) << where;
    EXPECT_FLOAT_EQ(cam->isPlayerTransition, 3.0f) << where;
  }
  // None keeps the previous settings and only sets the near clip plane.
  Focus(PC::Car, false);
  // An odd value, so that the 0.4 below must have been written by the None focus.
  cam->thisCam->nearClipPlane = 2.0f;
  Focus(PC::None, false);
  EXPECT_EQ(cam->target->gameObject->name, "Model");
  EXPECT_FLOAT_EQ(cam->goalDistance, 9.0f);
  EXPECT_FLOAT_EQ(cam->thisCam->nearClipPlane, 0.4f);
  EXPECT_EQ(kv::CameraMove::Elev(15), cam->goalBackwardUp);
}

TEST_F(CameraMoveTest, FirstPlacementStartsAtInitDistanceAndEases) {
  Focus(PC::Car, true);
  // One chase step at once from InitDistance 20 toward 9, at 6 x step per step.
  const float afterOne = 20.0f + (9.0f - 20.0f) * 0.12f;
  // No frame has been run yet: focusing with init set does the first chase step itself.
  EXPECT_NEAR(cam->distance, afterOne, 1e-3f);
  EXPECT_NEAR(glm::length(cam->transform->position() - cam->targetPosition), afterOne, 1e-2f);
  EXPECT_LT(cam->transform->position().z, 0.0f);  // behind the car
  Simulate(3.0f);
  EXPECT_NEAR(cam->distance, 9.0f, 0.01f);
}

TEST_F(CameraMoveTest, WallPullsTheCarCameraInButNotItsOwnBody) {
  Focus(PC::Car, true);
  Simulate(3.0f);
  EXPECT_NEAR(cam->distance, 9.0f, 0.01f);
  ke::Ref<ke::GameObject> wall = Wall(9, -4.0f);
  // Two frames are enough to pull the camera in, while the way back out below is eased over time.
  Step(2);
  EXPECT_LT(cam->distance, 5.0f);
  EXPECT_GT(cam->distance, 2.0f);
  EXPECT_GT(cam->transform->position().z, -4.0f);  // in front of the wall
  ke::Object::Destroy(wall.get());
  // Lets the destroyed wall leave the scene before the easing is timed.
  Step(1);
  Simulate(3.0f);
  EXPECT_NEAR(cam->distance, 9.0f, 0.05f);  // eases back out

  Wall(8, -4.0f);  // the vehicles' own layer never stops the camera
  // A wall that counts would already have pulled the camera in, as two frames did above.
  Step(3);
  EXPECT_NEAR(cam->distance, 9.0f, 0.05f);
}

TEST_F(CameraMoveTest, NoObstructionTestDuringTheGlideOrInAirplanes) {
  Wall(9, -4.0f);
  Step(1);
  Focus(PC::Car, false);  // a glide of 3 s
  // Put at the goal by hand, so that only the obstruction test could shorten it during the next
  // 0.2 s.
  cam->distance = 9.0f;
  Step(10);
  EXPECT_GT(cam->distance, 8.5f);
  Simulate(3.0f);
  EXPECT_LT(cam->distance, 5.0f);  // glide over: the wall counts

  // The same wall still stands behind the car, yet the airplane camera settles at its full 9.
  Focus(PC::Airplane, true);
  Simulate(3.0f);
  EXPECT_NEAR(cam->distance, 9.0f, 0.05f);
}

TEST_F(CameraMoveTest, OrbitIsClampedAndEasesBackOnRelease) {
  Focus(PC::Car, true);
  cam->isRetourAngleNormal = false;  // finger down
  // The pitch of -100 is cut to the car's lower limit, while the heading of 200 passes unchanged.
  cam->setRotate(-100, 200, 0);
  EXPECT_FLOAT_EQ(cam->rotateView.x, -30.0f);  // CAR_minAngle.x
  EXPECT_FLOAT_EQ(cam->rotateView.y, 200.0f);  // heading not limited
  Step(20);
  EXPECT_FLOAT_EQ(cam->rotateView.y, 200.0f);
  cam->setResetView(true);
  Simulate(4.0f);
  // Compared exactly, so the return must finish on zero and not just come close to it.
  EXPECT_EQ(cam->rotateView, glm::vec3(0.0f));
  EXPECT_FALSE(cam->isRotation);
}

TEST_F(CameraMoveTest, OfficerPresetsSetGoalsAndShake) {
  cam->ChangeCameraCharacterPos(1);
  EXPECT_TRUE(cam->isShaking);
  EXPECT_FLOAT_EQ(cam->speedShake, 8.0f);
  EXPECT_EQ(cam->minAngle, glm::vec2(-80, 40));
  EXPECT_EQ(cam->goalBackwardUp, kv::CameraMove::Elev(30));
  EXPECT_FLOAT_EQ(cam->thisCam->nearClipPlane, 1.4f);
  cam->ChangeCameraCharacterPos(0);
  EXPECT_FALSE(cam->isShaking);
  EXPECT_FLOAT_EQ(cam->goalVectorUP, 1.6f);
  // The arguments are distance, elevation in degrees and height, in that order.
  cam->SetAngleAndUp(20, 5, 3);
  EXPECT_FLOAT_EQ(cam->goalDistance, 20);
  EXPECT_FLOAT_EQ(cam->goalVectorUP, 3);
  EXPECT_EQ(cam->goalBackwardUp, kv::CameraMove::Elev(5));
}

}  // namespace
