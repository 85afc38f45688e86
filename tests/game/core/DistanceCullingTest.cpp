// Distance culling around the game camera: the two-second refresh frame,
// the marked runway and medium groups, and the lists switched by distance or
// by renderer visibility.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/Config.h"
#include "game/core/DisableOnDistance.h"
#include "game/core/DisableOnRenderer.h"
#include "game/core/DistanceMarkers.h"
#include "game/core/ManageObject.h"
#include "game/player/CameraMove.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;

class DistanceCullingTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    Config::LargeDistance = 1400.0f;
    Config::MediumDistance = 400.0f;
    ke::GameObject* camGo = Make("MainCamera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<ke::Camera>()->farClipPlane = 5000.0f;
    cam = camGo->AddComponent<kv::CameraMove>();
  }

  template <class Marker>
  ke::GameObject* Group(const char* name, const glm::vec3& at) {
    ke::GameObject* go = Make(name);
    go->transform->SetPosition(at);
    go->AddComponent<Marker>();
    return go;
  }
  kv::ManageObject* Manager() { return Make("ObjectManager")->AddComponent<kv::ManageObject>(); }

  kv::CameraMove* cam = nullptr;
};

TEST_F(DistanceCullingTest, FlagIsUpOneFrameEveryTwoSecondsOfGameTime) {
  Manager();
  int raised = 0;
  for (int i = 0; i < 250; ++i) {  // 5 s: frames 1, ~101, ~201
    Step(1);
    raised += Config::refreshObjectQuality;
    if (Config::refreshObjectQuality) {
      Step(1);
      ++i;
      EXPECT_FALSE(Config::refreshObjectQuality);
    }
  }
  EXPECT_EQ(raised, 3);

  ke::Time::timeScale = 0.0f;
  for (int i = 0; i < 300; ++i) {
    Step(1);
    EXPECT_FALSE(Config::refreshObjectQuality);
  }
}

TEST_F(DistanceCullingTest, GroupsSwitchAtTheLevelsDistancesInclusive) {
  ke::GameObject* runwayEdge = Group<kv::DistanceRunway>("RunwayEdge", {1000, 50, 400});  // 1400 flat
  ke::GameObject* runwayFar = Group<kv::DistanceRunway>("RunwayFar", {1000, 0, 401});
  ke::GameObject* mediumEdge = Group<kv::DistanceMedium>("MediumEdge", {0, 500, -400});
  ke::GameObject* mediumFar = Group<kv::DistanceMedium>("MediumFar", {-401, 0, 0});
  ke::GameObject* hidden = Group<kv::DistanceMedium>("Hidden", {0, 0, 0});
  hidden->SetActive(false);  // not collected: stays as it is
  kv::ManageObject* manager = Manager();
  Step(1);
  EXPECT_EQ(manager->allRunway.size(), 2u);
  EXPECT_EQ(manager->allMedium.size(), 2u);
  EXPECT_TRUE(runwayEdge->activeSelf());
  EXPECT_FALSE(runwayFar->activeSelf());
  EXPECT_TRUE(mediumEdge->activeSelf());
  EXPECT_FALSE(mediumFar->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());

  // A lower level shortens the distances from the next refresh on.
  Config::LargeDistance = 1200.0f;
  Step(50);
  EXPECT_TRUE(runwayEdge->activeSelf());
  Step(60);
  EXPECT_FALSE(runwayEdge->activeSelf());

  // The camera comes closer: the far group returns.
  cam->transform->SetPosition({-300, 0, 0});
  Simulate(2.1f);
  EXPECT_TRUE(mediumFar->activeSelf());
  EXPECT_FALSE(mediumEdge->activeSelf());  // 300 + 400 away now
}

TEST_F(DistanceCullingTest, DistanceListMeasuresAcrossAndUpNotDepth) {
  auto make = [&](const char* name, const glm::vec3& at, float max) {
    ke::GameObject* go = Make(name);
    go->transform->SetPosition(at);
    auto* d = go->AddComponent<kv::DisableOnDistance>();
    d->distanceMax = max;
    ke::GameObject* item = Make(std::string(name) + "Item");
    d->ToDisable = {item};
    return d;
  };
  kv::DisableOnDistance* deep = make("Deep", {0, 0, 50}, 10);        // 50 m ahead counts 0
  kv::DisableOnDistance* across = make("Across", {60, 50, 0}, 100);  // 110: hidden
  kv::DisableOnDistance* edge = make("Edge", {40, 60, 0}, 100);      // exactly 100
  Manager();
  Step(1);
  EXPECT_FLOAT_EQ(deep->distanceCur, 0.0f);
  EXPECT_TRUE(deep->IsVisible);
  EXPECT_TRUE(deep->ToDisable[0]->activeSelf());
  EXPECT_FALSE(across->IsVisible);
  EXPECT_FALSE(across->ToDisable[0]->activeSelf());
  EXPECT_FALSE(edge->IsVisible);  // not closer than the maximum at start

  // At exactly the maximum a shown list stays shown and a hidden one hidden.
  edge->ToDisable[0]->SetActive(true);
  edge->IsVisible = true;
  cam->transform->SetPosition({20, 0, 0});  // Across: 40 + 50 = 90; Edge: 20 + 60 = 80
  Simulate(2.1f);
  EXPECT_TRUE(across->IsVisible);
  EXPECT_TRUE(across->ToDisable[0]->activeSelf());
  cam->transform->SetPosition({0, 0, 0});  // Edge back to exactly 100
  Simulate(2.1f);
  EXPECT_TRUE(edge->IsVisible);
  cam->transform->SetPosition({0, -1, 0});
  Simulate(2.1f);
  EXPECT_FALSE(edge->IsVisible);
  EXPECT_FALSE(edge->ToDisable[0]->activeSelf());
}

TEST_F(DistanceCullingTest, RendererListFollowsVisibilityOnRefresh) {
  ke::GameObject* boxGo = Make("Box");
  boxGo->transform->SetPosition({0, 0, 20});
  auto* box = boxGo->AddComponent<ke::MeshRenderer>();
  auto* list = Make("Watcher")->AddComponent<kv::DisableOnRenderer>();
  list->MainRenderer = box;
  ke::GameObject* item = Make("Item");
  list->ToDisable = {item};
  Manager();
  Step(1);
  EXPECT_TRUE(list->IsVisible);
  EXPECT_TRUE(item->activeSelf());

  Step(10);                                                                    // past the first refresh
  cam->transform->SetRotation(glm::quat(glm::radians(glm::vec3(0, 180, 0))));  // looks away
  Step(1);
  EXPECT_TRUE(item->activeSelf());  // only on the refresh frame
  Simulate(2.1f);
  EXPECT_FALSE(list->IsVisible);
  EXPECT_FALSE(item->activeSelf());
}

}  // namespace
