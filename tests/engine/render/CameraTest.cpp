/*
 * Checks the camera's conversions between world, screen and viewport, which camera counts as main,
 * what a renderer reports as visible, and mesh bounds. The expected pixels rest on the 1280 by 720
 * screen that the fixture sets before each test, with the origin at the bottom left and z holding
 * depth along the view. Points are projected and then converted back, so the two directions check
 * each other. Visibility is asked of the renderer and must follow changes to cameras and layers
 * without a step in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatchingUtility.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

namespace kt {
namespace {

using glm::vec3;

class CameraTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ke::Camera::SetScreenSize(1280, 720);
  }
  // Tagged MainCamera by default, so a test that wants a camera outside the main lookup has to
  // change the tag.
  ke::Camera* MakeCamera(const vec3& pos = vec3(0.0f), const vec3& euler = vec3(0.0f)) {
    ke::GameObject* go = Make("Camera");
    go->tag = "MainCamera";
    go->transform->SetPosition(pos);
    go->transform->SetEulerAngles(euler);
    return go->AddComponent<ke::Camera>();
  }
  ke::MeshRenderer* MakeBox(const vec3& pos, int layer) {
    ke::GameObject* go = Make("Box");
    go->layer = layer;
    go->transform->SetPosition(pos);
    return go->AddComponent<ke::MeshRenderer>();
  }
};

void ExpectNear(const vec3& a, const vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, WorldToScreenPointTable) {
  ke::Camera* cam = MakeCamera();
  // Half of a 60 degree vertical field of view. At depth 10 the view reaches 5.77 up and, times
  // 16/9, 10.26 to the side, which should land on the screen edges.
  const float t = std::tan(glm::radians(30.0f)), aspect = 1280.0f / 720.0f;
  const struct {
    vec3 world, screen;
  } cases[] = {
      {{0, 0, 10}, {640, 360, 10}},                 // centre, depth along the view
      {{10 * t * aspect, 0, 10}, {1280, 360, 10}},  // right edge
      {{0, 10 * t, 10}, {640, 720, 10}},            // top edge
      {{-5 * t * aspect, -5 * t, 5}, {0, 0, 5}},    // bottom-left corner
      {{0, 0, 0.3f}, {640, 360, 0.3f}},             // on the near plane
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    // The screen point's z supplies the depth; without it a pixel would stand for a whole line of
    // world points.
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
  }
  // Behind the camera: negative depth.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, -5}).z, -5.0f, 1e-4f);
  EXPECT_LT(cam->WorldToScreenPoint({1, 1, -5}).z, 0.0f);
}

TEST_F(CameraTest, RoundTripsFromAMovedAndTurnedCamera) {
  ke::Camera* cam = MakeCamera({5, 20, -30}, {15, 90, 0});
  ke::Transform* tr = cam->transform;
  // Screen x grows to the camera's right, y upwards.
  const vec3 ahead = tr->position() + tr->forward() * 50.0f;
  const vec3 s = cam->WorldToScreenPoint(ahead);
  ExpectNear(s, {640, 360, 50});
  EXPECT_GT(cam->WorldToScreenPoint(ahead + tr->right() * 3.0f).x, 640.0f);
  EXPECT_GT(cam->WorldToScreenPoint(ahead + tr->up() * 3.0f).y, 360.0f);

  for (const vec3& p : {vec3(100, 0, -30), vec3(40, 35, -10), vec3(12, 18, -55)}) {
    const vec3 sp = cam->WorldToScreenPoint(p);
    ASSERT_GT(sp.z, 0.0f);
    ExpectNear(cam->ScreenToWorldPoint(sp), p, 2e-3f);
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 2e-3f);
  }

  const ke::Ray ray = cam->ScreenPointToRay({640, 360, 0});
  ExpectNear(ray.direction, tr->forward());
  // Screen rays start on the near plane, not at the camera itself.
  ExpectNear(ray.origin, tr->position() + tr->forward() * cam->nearClipPlane);
  // A ray through a projected point passes through it.
  const vec3 p(40, 35, -10);
  const ke::Ray r2 = cam->ScreenPointToRay(cam->WorldToScreenPoint(p));
  // Distance along the ray to the point nearest p, given a unit direction; if the ray passes
  // through p, that nearest point is p itself.
  const float along = glm::dot(p - r2.origin, r2.direction);
  ExpectNear(r2.GetPoint(along), p, 2e-3f);
}

TEST_F(CameraTest, OrthographicAndViewportRect) {
  ke::Camera* cam = MakeCamera();
  cam->orthographic = true;
  cam->orthographicSize = 10;
  // The orthographic size is half the view height, so y = 10 lands on the top edge; half the width
  // is 10 * 16/9, about 17.8, at whatever depth.
  ExpectNear(cam->WorldToScreenPoint({0, 10, 3}), {640, 720, 3});
  ExpectNear(cam->WorldToScreenPoint({-10 * 1280.0f / 720.0f, 0, 3}), {0, 360, 3});
  EXPECT_EQ(cam->ScreenPointToRay({100, 100, 0}).direction, vec3(0, 0, 1));

  // Right half of the screen: pixel size and offset follow the rect.
  cam->orthographic = false;
  cam->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(cam->pixelWidth(), 640);
  // The rect starts at pixel 640 and is 640 wide, so its centre is 640 + 320 = 960.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {960, 360, 10});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  ke::Camera* other = MakeCamera();
  other->gameObject->tag = "Untagged";
  ke::Camera* a = MakeCamera();
  ke::Camera* b = MakeCamera();
  EXPECT_EQ(ke::Camera::main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(ke::Camera::main(), b);
  b->gameObject->SetActive(false);
  EXPECT_EQ(ke::Camera::main(), nullptr);
  // The untagged camera still counts: the total ignores the tag, while the main lookup needs it.
  EXPECT_EQ(ke::Camera::allCamerasCount(), 1);
  ke::Object::Destroy(other->gameObject);
  Step();
  EXPECT_EQ(ke::Camera::allCamerasCount(), 0);
}

TEST_F(CameraTest, VisibilityHonoursLayerCullDistancesMaskAndFrustum) {
  ke::Camera* cam = MakeCamera();
  cam->fieldOfView = 120;
  cam->farClipPlane = 1000;
  // Layer 13 ends at 100 while the far plane is at 1000. The box at (90, 0, 50) tells the two
  // measures apart: its depth is 50, but its straight distance is sqrt(90² + 50²), about 103.
  cam->layerCullDistances[13] = 100;
  const struct {
    const char* what;
    vec3 pos;
    int layer;
    bool spherical;
    bool visible;
  } cases[] = {
      {"near small object", {0, 0, 50}, 13, false, true},
      {"past its layer distance", {0, 0, 150}, 13, false, false},
      {"other layer uses the far plane", {0, 0, 150}, 0, false, true},
      {"past the far plane", {0, 0, 1500}, 0, false, false},
      {"planar depth inside, off to the side", {90, 0, 50}, 13, false, true},
      {"spherical distance outside", {90, 0, 50}, 13, true, false},
      {"behind the camera", {0, 0, -20}, 0, false, false},
      {"outside the frustum", {0, 500, 20}, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cam->layerCullSpherical = c.spherical;
    ke::MeshRenderer* r = MakeBox(c.pos, c.layer);
    EXPECT_EQ(r->isVisible(), c.visible);
    // Removed at once, since the cases run without a step and a deferred removal would let the
    // boxes pile up.
    ke::Object::DestroyImmediate(r->gameObject);
  }

  ke::MeshRenderer* r = MakeBox({0, 0, 50}, 13);
  EXPECT_TRUE(r->isVisible());
  cam->cullingMask = ~(1 << 13);
  EXPECT_FALSE(r->isVisible());
  cam->cullingMask = -1;
  r->SetEnabled(false);
  EXPECT_FALSE(r->isVisible());
  r->SetEnabled(true);
  cam->SetEnabled(false);
  EXPECT_FALSE(r->isVisible());
  // A second camera that sees it is enough.
  MakeCamera({0, 0, 100}, {0, 180, 0});
  EXPECT_TRUE(r->isVisible());
}

TEST_F(CameraTest, MeshBoundsFollowTheTransform) {
  ke::MeshRenderer* r = MakeBox({10, 0, 0}, 0);
  r->size = {2, 4, 6};
  r->transform->SetEulerAngles({0, 90, 0});
  const ke::Bounds b = r->bounds();
  ExpectNear(b.center, {10, 0, 0});
  // A quarter turn about y swaps the x and z extents of the world-aligned box.
  ExpectNear(b.size, {6, 4, 2});
  r->SetMesh("Sphere");
  EXPECT_EQ(r->primitive(), ke::PrimitiveType::Sphere);
  ExpectNear(r->bounds().size, {2, 2, 2});
  r->SetMesh("trees/Pine");
  EXPECT_EQ(r->primitive(), ke::PrimitiveType::MeshAsset);

  // A box collider added without a size takes the mesh's own box.
  r->SetMesh("Box");
  r->center = {0, 2, 0};
  auto* box = r->gameObject->AddComponent<ke::BoxCollider>();
  // The collider's size is in the object's own space, so the quarter turn does not swap it as it
  // does the bounds.
  ExpectNear(box->size, {2, 4, 6});
  ExpectNear(box->center, {0, 2, 0});

  ke::MeshRenderer* child = MakeBox({0, 0, 0}, 0);
  child->transform->SetParent(r->transform);
  // Counts the root's own renderer as well as the child's.
  EXPECT_EQ(ke::StaticBatchingUtility::Combine(r->gameObject), 2);
  EXPECT_TRUE(child->isPartOfStaticBatch);
}

}  // namespace
}  // namespace kt
