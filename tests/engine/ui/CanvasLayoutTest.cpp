/*
 * Checks how a canvas turns its units into screen pixels and how rectangles are placed from
 * anchors, pivot, size and offset. The first test covers the scale formula alone; the others use a
 * canvas on a 1920x1080 screen, where one unit is 1.5 pixels. Sizes and anchored positions are
 * given in canvas units, while corners and transform positions are read in pixels. A change can
 * also go the other way, from a moved transform back into the anchored position.
 */
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {

using ke::Canvas;
using ke::RectTransform;

// A match of 0 follows the width ratio alone and 1 the height ratio alone.
struct ScaleCase {
  glm::vec2 screen, reference;
  float match, expected;
};

TEST(CanvasScale, ScaleWithScreenSizeBlendsWidthAndHeightInLogSpace) {
  // Blending logarithms makes opposite ratios cancel out: widths at 0.5 and heights at 2 give 1.0,
  // where a plain average would give 1.25. Ratios of 2 and 1 give the square root of 2.
  const ScaleCase cases[] = {
      {{1280, 720}, {1280, 720}, 0.0f, 1.0f},
      {{1920, 1080}, {1280, 720}, 0.5f, 1.5f},
      {{2560, 720}, {1280, 720}, 0.0f, 2.0f},  // width only
      {{2560, 720}, {1280, 720}, 1.0f, 1.0f},  // height only
      {{2560, 720}, {1280, 720}, 0.5f, 1.41421356f},
      {{640, 1440}, {1280, 720}, 0.5f, 1.0f},  // half as wide, twice as tall
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, c.reference, c.match), c.expected, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

class CanvasLayoutTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    Canvas::SetScreenSize(1920, 1080);
    canvasGo = Make("Canvas");
    canvas = canvasGo->AddComponent<Canvas>();
    canvas->matchWidthOrHeight = 0.5f;
  }
  void TearDown() override {
    // The screen size is static and outlives the fixture, so it is put back for the tests that
    // follow.
    Canvas::SetScreenSize(1280, 720);
    kt::EngineTest::TearDown();
  }
  // Without a parent the element goes directly under the canvas. It joins its parent before it
  // gets its rectangle.
  RectTransform* Child(const std::string& name, ke::GameObject* parent = nullptr) {
    auto* go = Make(name);
    go->transform->SetParent((parent ? parent : canvasGo)->transform, false);
    return go->AddComponent<RectTransform>();
  }
  static void ExpectCorner(const glm::vec3& got, float x, float y) {
    EXPECT_NEAR(got.x, x, 1e-3f);
    EXPECT_NEAR(got.y, y, 1e-3f);
  }
  ke::GameObject* canvasGo = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(CanvasLayoutTest, CentredElementCornersAreScreenPixels) {
  RectTransform* rt = Child("Box");
  rt->sizeDelta = {200, 100};
  rt->anchoredPosition = {10, 20};
  glm::vec3 c[4];
  rt->GetWorldCorners(c);
  // Scale 1.5: the centre sits at the screen centre plus 1.5 x (10, 20).
  ExpectCorner(c[0], 960 + 15 - 150, 540 + 30 - 75);
  // The corners run from lower left to upper left, upper right and lower right. Half the size is
  // 100 x 50 units, or 150 x 75 pixels.
  ExpectCorner(c[1], 960 + 15 - 150, 540 + 30 + 75);
  ExpectCorner(c[2], 960 + 15 + 150, 540 + 30 + 75);
  ExpectCorner(c[3], 960 + 15 + 150, 540 + 30 - 75);
  // The transform sits at the pivot, here the middle of the box.
  EXPECT_NEAR(rt->transform->position().x, 975, 1e-3f);
  EXPECT_NEAR(rt->transform->position().y, 570, 1e-3f);
}

TEST_F(CanvasLayoutTest, StretchedAndCornerAnchoredElements) {
  RectTransform* full = Child("Full");
  full->anchorMin = {0, 0};
  full->anchorMax = {1, 1};
  // With stretched anchors the size is added to the parent's: -20 leaves 10 units free on each
  // side, which is 15 pixels.
  full->sizeDelta = {-20, -20};
  glm::vec3 c[4];
  full->GetWorldCorners(c);
  ExpectCorner(c[0], 15, 15);
  ExpectCorner(c[2], 1905, 1065);
  // The rectangle is measured in canvas units, so the scale of 1.5 does not appear in it.
  EXPECT_NEAR(full->rect().width, 1280 - 20, 1e-3f);

  // Lower-left pad, pivot at its corner, inside the stretched panel.
  RectTransform* pad = Child("Pad", full->gameObject);
  pad->anchorMin = pad->anchorMax = {0, 0};
  pad->pivot = {0, 0};
  pad->sizeDelta = {300, 300};
  pad->GetWorldCorners(c);
  ExpectCorner(c[0], 15, 15);
  ExpectCorner(c[2], 15 + 450, 15 + 450);
}

TEST_F(CanvasLayoutTest, RotationComesFromTheTransform) {
  RectTransform* rt = Child("Needle");
  rt->sizeDelta = {100, 20};
  rt->transform->SetLocalEulerAngles({0, 0, 90});
  glm::vec3 c[4];
  rt->GetWorldCorners(c);
  // Turned a quarter: the 100-wide bar now spans 150 pixels vertically.
  const float h =
      std::abs(c[1].y - c[3].y) > std::abs(c[0].y - c[2].y) ? std::abs(c[1].y - c[3].y) : std::abs(c[0].y - c[2].y);
  EXPECT_NEAR(h, 150, 1e-2f);
  // The turned bar reaches 75 pixels up but only 15 sideways, so 70 pixels is inside one way and
  // outside the other.
  EXPECT_TRUE(rt->ContainsScreenPoint({960, 540 + 70}));
  EXPECT_FALSE(rt->ContainsScreenPoint({960 + 70, 540}));
}

TEST_F(CanvasLayoutTest, MoveThroughTheTransformIsTakenIntoAnchoredPosition) {
  RectTransform* rt = Child("Marker");
  // A first layout places the element, so that the move below can be recognised as a change made
  // from outside.
  rt->ApplyLayoutChain();
  rt->transform->SetPosition({960 + 150, 540 - 30, 0});  // screen pixels
  rt->ApplyLayoutChain();
  // The offset from the centre is divided by the scale: 150 / 1.5 = 100 and -30 / 1.5 = -20.
  EXPECT_NEAR(rt->anchoredPosition.x, 100, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition.y, -20, 1e-3f);
  EXPECT_NEAR(rt->transform->position().x, 1110, 1e-3f);
}

TEST_F(CanvasLayoutTest, FactorSetByCodeHoldsUntilTheScreenChanges) {
  EXPECT_NEAR(canvas->scaleFactor(), 1.5f, 1e-5f);
  canvas->SetScaleFactor(1.2f);
  Step(2);
  EXPECT_NEAR(canvas->scaleFactor(), 1.2f, 1e-5f);
  // 1080 / 1.2 = 900 units of height.
  EXPECT_NEAR(canvas->canvasSize().y, 900.0f, 1e-3f);
  Canvas::SetScreenSize(1280, 720);
  // The new size takes effect on this read, with no frame in between.
  EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5f);
}

TEST_F(CanvasLayoutTest, OffsetsAndSizeWithCurrentAnchors) {
  RectTransform* rt = Child("Bar");
  rt->anchorMin = {0, 0.5f};
  rt->anchorMax = {1, 0.5f};
  // The anchors span the 1280-unit width, so a width of 400 is not the size delta itself, which
  // has to become -880.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400);
  EXPECT_NEAR(rt->rect().width, 400, 1e-3f);
  rt->SetOffsetMin({10, -5});
  EXPECT_NEAR(rt->offsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(rt->offsetMin().y, -5, 1e-4f);
}

}  // namespace
