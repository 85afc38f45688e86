// Game camera's other modes: slow-motion and normal-speed orbit shots (their
// real-time length, the world's time scale and step during and after, a
// loss ending them), the on-vehicle viewpoints, the world limit and the
// lost-screen drift's one budget per visit of the play scene.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/ManageMission.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/PlaceholderVehicle.h"
#include "tests/support/GameFixture.h"

namespace {

using nlohmann::json;
using PC = kv::Config::PlayerControlEnum;

// Drives the game camera through shots, fixed viewpoints, the world limit and the lost-screen
// drift, then checks its fields and the clock after counted frames. SetUp builds a car, a landmark
// and a camera, and puts the camera in chase mode before a test takes over. Control passes through
// the shared Config statics: writing Step tells the camera which phase the game is in, and the
// camera reacts on the next frame. That is why the tests call Step or Simulate between a change
// and its check, and why those that need a clean loss state reset the flags themselves.
class CameraMoveShotsTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    // View0 to View3 fill CameraPostions in order, so a viewpoint number in the tests is an index
    // into that list. Each View has its own position, so a wrong index cannot pass by chance.
    json doc = json::parse(R"({ "objects": [
      { "name": "Car", "children": [ { "name": "Model", "layer": 8,
        "components": [
          { "class": "PlaceholderVehicle", "kind": 1,
            "CameraPostions": ["Car/Model/View0", "Car/Model/View1", "Car/Model/View2", "Car/Model/View3"],
            "CAMERA_DistanceDefault": 9, "CAMERA_AngleDefault": 15, "CAMERA_VectorUP": 1.2,
            "CAMERA_NEARCLIP": 0.7 } ],
        "children": [ { "name": "View0", "position": [0, 2, 1] },
                      { "name": "View1", "position": [0.3, 1.1, 0.4], "rotation": [0, 30, 0] },
                      { "name": "View2", "position": [0, 3, -6] },
                      { "name": "View3", "position": [2, 1, 0] } ] } ] },
      { "name": "Place", "position": [50, 0, 20] },
      { "name": "Camera", "components": [ { "class": "Camera" },
        { "class": "CameraMove", "InitDistance": 9, "CAR_minAngle": [-30, 40] } ] }
    ] })");
    std::vector<ke::GameObject*> roots;
    std::string err;
    // A fatal failure here makes gtest skip the test body, so no test runs with null pointers.
    ASSERT_TRUE(ke::SceneLoader::BuildSceneJson(doc, "Shots.json", *ke::Engine::Get().activeScene(), roots, err))
        << err;
    // The objects are looked up after activation, because the camera puts itself into
    // Config::MyCamera and is read from there below.
    ke::Engine::Get().ActivateTrees(roots);
    car = ke::GameObject::Find("Model")->GetComponent<kv::PlaceholderVehicle>();
    place = ke::GameObject::Find("Place")->transform;
    cam = kv::Config::MyCamera.get();
    ASSERT_NE(cam, nullptr);
    // The control hub only holds the controlled vehicle here.
    hub = Make("Control")->AddComponent<kv::ControlManager>();
    // Disabled before the first frame runs, so the hub's own updates do not compete with the
    // fields the tests set by hand.
    hub->SetEnabled(false);
    hub->MyVehicle = car;
    kv::Config::Step = 1;
    kv::Config::PlayerControl = PC::Car;
    cam->ChangeFocusCam(PC::Car, true);
    Step(1);  // the scene's first frame: starts run
  }
  float Fov() const { return cam->thisCam->fieldOfView; }
  // Heading of the camera seen from `centre`, degrees, growing with a turn about +y.
  float Heading(const glm::vec3& centre) const {
    // With atan2(x, z) a camera on the +z side of the centre reads 0 degrees and one on the +x
    // side reads 90. The height difference plays no part.
    const glm::vec3 d = cam->transform->position() - centre;
    return std::atan2(d.x, d.z) * 57.29578f;
  }
  // Brings a difference of headings into -180 to 180. A turn from 170 to -170 subtracts to -340,
  // which wraps to the true 20 degrees.
  static float Wrap180(float a) { return std::remainder(a, 360.0f); }

  kv::PlaceholderVehicle* car = nullptr;
  ke::Transform* place = nullptr;
  kv::CameraMove* cam = nullptr;
  kv::ControlManager* hub = nullptr;
};

TEST_F(CameraMoveShotsTest, SlowMotionShotLastsInRealTimeAndRestoresTheWorld) {
  struct Case {
    bool withLook;
    float realSeconds;
  } cases[] = {{true, 5.0f}, {false, 4.4f}};
  // Both cases run on the same camera, so the second also proves that the first shot left nothing
  // behind that spoils a new one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withLook ? "look target" : "no look target");
    const glm::vec3 pos(10, 0, 10);
    cam->DecrocheAndGo(pos, c.withLook ? place : nullptr);
    EXPECT_TRUE(cam->isDecroching);
    EXPECT_FLOAT_EQ(Fov(), 60.0f);
    EXPECT_FLOAT_EQ(cam->timeDecroche, c.realSeconds);
    const glm::vec3 start = cam->transform->position();
    // The shot was asked for at height 0 and starts at 2, so the camera is lifted above the given
    // point.
    EXPECT_FLOAT_EQ(start.y, 2.0f);
    EXPECT_FLOAT_EQ(start.z, 10.0f);
    if (c.withLook) {
      EXPECT_FLOAT_EQ(start.x, 10.0f);
      EXPECT_FLOAT_EQ(cam->decrocheSpeedSens, 1.0f);
      EXPECT_EQ(cam->DecrocheTargetLook.get(), place);
    } else {
      // The side may be either one, so both the offset and the turning sense are compared without
      // their sign.
      EXPECT_FLOAT_EQ(std::fabs(start.x - 10.0f), 5.0f);  // 5 m to one side
      EXPECT_FLOAT_EQ(std::fabs(cam->decrocheSpeedSens), 1.0f);
      EXPECT_EQ(cam->DecrocheTargetLook.get(), cam->target.get());  // looks at the player
    }

    // Game time is read before the first slowed frame, to be compared with the real duration
    // below.
    const float gameStart = ke::Time::time;
    Step(1);
    EXPECT_FLOAT_EQ(ke::Time::timeScale, 0.22f);
    // The physics step shrinks with the time scale, to 0.0044 s, so physics still steps as often
    // per real second as at full speed.
    EXPECT_FLOAT_EQ(ke::Time::fixedDeltaTime, 0.22f * 0.02f);
    // Counting the 0.02 s frame above, the 5 s shot is now at 4.92 s and must still run. The 0.2 s
    // simulated further down takes it to 5.12 s, past its end.
    Simulate(c.realSeconds - 0.1f);
    EXPECT_TRUE(cam->isDecroching);
    EXPECT_FLOAT_EQ(ke::Time::timeScale, 0.22f);
    EXPECT_LT(Fov(), 60.0f);
    EXPECT_GT(Fov(), 40.0f);
    // The world ran at 0.22 speed meanwhile.
    EXPECT_NEAR(ke::Time::time - gameStart, 0.22f * c.realSeconds, 0.05f);
    Simulate(0.2f);
    EXPECT_FALSE(cam->isDecroching);
    EXPECT_FLOAT_EQ(ke::Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(ke::Time::fixedDeltaTime, 0.02f);
    EXPECT_FLOAT_EQ(Fov(), 60.0f);
  }
}

TEST_F(CameraMoveShotsTest, ShotOrbitsTheLookTargetAt20DegreesPerRealSecond) {
  cam->DecrocheAndGo(glm::vec3(50, 0, 10), place);
  Step(1);
  // The orbit turns about a point vectorUP above the landmark, not about its origin.
  const glm::vec3 centre = place->position() + glm::vec3(0, cam->vectorUP, 0);
  // The camera starts straight toward -z from the landmark, where the heading jumps between 180
  // and -180, so the difference below has to be wrapped.
  const float h0 = Heading(centre);
  Simulate(1.0f);  // 1 s of real time, 0.22 s of game time
  EXPECT_NEAR(Wrap180(Heading(centre) - h0), 20.0f, 0.5f);
  // A dot product above 0.999 means the view is less than about 2.6 degrees off the centre.
  EXPECT_GT(glm::dot(cam->transform->forward(), glm::normalize(centre - cam->transform->position())), 0.999f);
}

TEST_F(CameraMoveShotsTest, LosingDuringAShotEndsItAtOnceAndStartsTheDrift) {
  cam->DecrocheAndGo(glm::vec3(10, 0, 10), place);
  Step(10);
  // Makes sure slow motion is really on; otherwise the return to normal time below would prove
  // nothing.
  ASSERT_FLOAT_EQ(ke::Time::timeScale, 0.22f);
  kv::Config::Step = 6;
  const float y = cam->transform->position().y;
  // One frame must be enough: the shot ends and both time values are back in the frame that first
  // sees Step 6.
  Step(1);
  EXPECT_FALSE(cam->isDecroching);
  EXPECT_FLOAT_EQ(ke::Time::timeScale, 1.0f);
  EXPECT_FLOAT_EQ(ke::Time::fixedDeltaTime, 0.02f);
  Step(10);
  EXPECT_GT(cam->transform->position().y, y);  // rises behind the lost screen
}

TEST_F(CameraMoveShotsTest, NormalSpeedShotWidensTheViewAndLeavesTimeAlone) {
  const glm::vec3 pos(30, 5, -10);
  cam->DecrocheAndGoWhitoutSlow(pos, place, 2.0f);
  // Unlike the slow shot, this one takes the given position as it is, with no lift.
  EXPECT_EQ(cam->transform->position(), pos);
  EXPECT_FLOAT_EQ(Fov(), 40.0f);
  Simulate(1.0f);
  EXPECT_TRUE(cam->isDecroching);
  EXPECT_FLOAT_EQ(ke::Time::timeScale, 1.0f);
  EXPECT_FLOAT_EQ(ke::Time::fixedDeltaTime, 0.02f);
  EXPECT_GT(Fov(), 45.0f);
  EXPECT_LT(Fov(), 80.0f);
  // The total is now 2.1 s against a requested 2 s, so the shot is over and the view is back at
  // its usual 60 degrees.
  Simulate(1.1f);
  EXPECT_FALSE(cam->isDecroching);
  EXPECT_FLOAT_EQ(Fov(), 60.0f);
}

TEST_F(CameraMoveShotsTest, ViewpointsPlaceTheCameraOnTheVehicleAndGlideBack) {
  Simulate(1.0f);
  struct Case {
    int state;
    const char* view;
    float nearClip;
  } cases[] = {{1, "View1", 0.2f}, {2, "View2", 0.5f}, {3, "View3", 0.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    cam->ChangeCameraPosition(c.state);
    EXPECT_EQ(cam->currentCameraPosition, c.state);
    EXPECT_FLOAT_EQ(cam->isPlayerTransition, 0.0f);
    EXPECT_FLOAT_EQ(cam->thisCam->nearClipPlane, c.nearClip);
    Step(1);
    const ke::Transform* view = ke::GameObject::Find(c.view)->transform;
    EXPECT_NEAR(glm::length(cam->transform->position() - view->position()), 0.0f, 1e-4f);  // no glide
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::fabs(glm::dot(cam->transform->rotation(), view->rotation())), 0.9999f);
    EXPECT_EQ(cam->targetPosition, cam->transform->position());
  }
  // The viewpoint rides with the vehicle.
  cam->ChangeCameraPosition(1);
  // Moves the root, not the model. View1 sits 0.4 ahead of the car, so the camera must end at z =
  // 40 + 0.4.
  car->transform->parent()->SetPosition(glm::vec3(0, 0, 40));
  Step(1);
  EXPECT_NEAR(cam->transform->position().z, 40.4f, 1e-3f);

  cam->ChangeCameraPosition(0);
  EXPECT_EQ(cam->currentCameraPosition, 0);
  EXPECT_FLOAT_EQ(cam->isPlayerTransition, 1.5f);
  EXPECT_FLOAT_EQ(cam->thisCam->nearClipPlane, 0.7f);
  // The glide back lasts 1.5 s: 0.7 s in, it is still running, and at 1.7 s it is over.
  Simulate(0.7f);
  EXPECT_GT(cam->isPlayerTransition, 0.0f);  // still gliding back
  Simulate(1.0f);
  EXPECT_LE(cam->isPlayerTransition, 0.0f);
  EXPECT_NEAR(glm::length(cam->transform->position() - cam->targetPosition), 9.0f, 0.1f);  // chase distance
}

TEST_F(CameraMoveShotsTest, LeavingTheWorldWhilePlayingLosesTheRun) {
  kv::Config::LostDirectShow = false;
  ke::GameObject* officerRoot = Make("Officer");
  ke::GameObject* body = Make("Body");
  body->transform->SetParent(officerRoot->transform);
  body->AddComponent<kv::Character>();
  Make("MissionManager")->AddComponent<kv::ManageMission>();
  ke::GameObject* mapsGo = Make("Maps");
  auto* maps = mapsGo->AddComponent<kv::AirplaneMaps>();
  maps->SetEnabled(false);  // no respawn: the officer above is the one in play
  kv::Character* officer = kv::Config::MyCharacter.get();
  ASSERT_NE(officer, nullptr);
  ASSERT_TRUE(kv::Config::myMissionManager);
  // The camera alone is moved: no target, so no chase step pulls it back.
  cam->target = nullptr;

  // The limit is tested per axis, not as a radius: (9999, -9999) is about 14140 m from the origin
  // and still counts as inside. Height does not matter, and of the steps tried here only 1 can
  // lose.
  struct Case {
    int step;
    glm::vec3 where;
    bool loses;
  } cases[] = {
      {1, {9999, 0, -9999}, false},  // inside, near the corner
      {5, {10001, 0, 0}, false},     // waiting for the first input
      {0, {0, 0, 10001}, false},     // not yet in play
      {8, {-10001, 0, 0}, false},    // mission loading
      {1, {0, 300, -10001}, true},   // past the south edge, high up
      {1, {10001, 0, 0}, true},      // past the east edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " at " << c.where.x << ", " << c.where.z);
    // A loss leaves a dead officer, a message, a raised flag and Step 6. All four are reset for
    // each case, or the second losing case would pass on the leftovers of the first.
    officer->Status = kv::Character::StatusEnum::Ground;
    maps->LostExplication.clear();
    kv::Config::LostDirectShow = false;
    kv::Config::Step = c.step;
    cam->transform->SetPosition(c.where);
    Step(1);
    if (c.loses) {
      EXPECT_EQ(maps->LostExplication, "Sorry, you have gone too far...");
      EXPECT_TRUE(kv::Config::LostDirectShow);
      EXPECT_EQ(officer->Status, kv::Character::StatusEnum::Dead);
      EXPECT_EQ(kv::Config::Step, 6);
    } else {
      EXPECT_TRUE(maps->LostExplication.empty());
      EXPECT_FALSE(kv::Config::LostDirectShow);
      EXPECT_NE(officer->Status, kv::Character::StatusEnum::Dead);
      EXPECT_EQ(kv::Config::Step, c.step);
    }
  }
}

TEST_F(CameraMoveShotsTest, WorldLimitLosesEvenWithoutAnOfficer) {
  // Neither a character nor a map controller is made here, so the loss has to go through with the
  // mission manager alone.
  Make("MissionManager")->AddComponent<kv::ManageMission>();
  cam->target = nullptr;
  cam->transform->SetPosition(glm::vec3(0, 0, 12000));
  Step(1);
  EXPECT_EQ(kv::Config::Step, 6);
  EXPECT_TRUE(kv::Config::LostDirectShow);
}

TEST_F(CameraMoveShotsTest, LostDriftHasTenSecondsPerVisitAcrossLosses) {
  Simulate(2.0f);
  // The car stays still throughout, so this look point can be worked out once and used for both
  // losses.
  const glm::vec3 look = cam->target->position() + glm::vec3(0, cam->vectorUP, 0);
  auto lookingAtPlayer = [&] {
    return glm::dot(cam->transform->forward(), glm::normalize(look - cam->transform->position())) > 0.999f;
  };

  kv::Config::Step = 6;  // first loss: 6 s of drift
  glm::vec3 before = cam->transform->position();
  Simulate(6.0f);
  // countWinning adds up the seconds of drift. At 0.3 m/s, 6 s give a rise of 1.8 m, just over the
  // 1.7 checked below.
  EXPECT_NEAR(cam->countWinning, 6.0f, 0.03f);
  // Rises at 0.3 m/s and backs away.
  EXPECT_GT(cam->transform->position().y - before.y, 1.7f);
  EXPECT_GT(glm::length(cam->transform->position() - look), glm::length(before - look));
  EXPECT_TRUE(lookingAtPlayer());

  kv::Config::Step = 5;  // back to free roam: the chase camera returns
  Simulate(3.0f);
  // Free roam neither spends nor refills the budget, so the count is still at 6.
  EXPECT_NEAR(cam->countWinning, 6.0f, 0.03f);

  kv::Config::Step = 6;  // second loss: only the 4 s left
  before = cam->transform->position();
  Simulate(3.9f);
  EXPECT_GT(cam->transform->position().y - before.y, 1.0f);
  // The comma runs the 0.2 s first and reads the position afterwards. Drift time would then be 6 +
  // 3.9 + 0.2 = 10.1 s, so the 10 s are used up and the camera must hold still from here.
  const glm::vec3 atBudget = (Simulate(0.2f), cam->transform->position());
  Simulate(3.0f);
  EXPECT_NEAR(glm::length(cam->transform->position() - atBudget), 0.0f, 1e-4f);  // still
  EXPECT_TRUE(lookingAtPlayer());
}

}  // namespace
