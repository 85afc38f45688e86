/*
 * Checks how raw key, mouse and touch events become the per-frame state that game code polls.
 * Events are fed in between frames, and Step then makes them visible as presses, holds, releases
 * and touch phases. Axes are derived from held keys and eased by the frame time, so those tests
 * pass explicit step lengths. Input is static, which is why the fixture resets it on both sides of
 * a test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "tests/support/EngineFixture.h"

using namespace ke;

namespace {

class InputTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    Input::ResetForTests();
  }
  void TearDown() override {
    Input::ResetForTests();
    kt::EngineTest::TearDown();
  }
};

// What a component sees in its Update.
class BackKeyWatcher : public Component {
 public:
  // Polls once per frame, so a press or release that stayed visible for longer than one frame
  // would be counted twice.
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) ++downs;
    if (Input::GetKey(KeyCode::Escape)) ++heldFrames;
    if (Input::GetKeyUp(KeyCode::Escape)) ++ups;
  }
  int downs = 0, heldFrames = 0, ups = 0;
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  Registry::Class<BackKeyWatcher, Component>("BackKeyWatcher");
  auto* w = Make()->AddComponent<BackKeyWatcher>();
  Step();
  Input::SetKeyForTests(KeyCode::Escape, true);
  Input::SetKeyForTests(KeyCode::Escape, true);  // key repeat is not a new press
  // Held for three frames: the press counts in the first one only, the hold in all three.
  Step(3);
  Input::SetKeyForTests(KeyCode::Escape, false);
  Step(2);
  EXPECT_EQ(w->downs, 1);
  EXPECT_EQ(w->heldFrames, 3);
  EXPECT_EQ(w->ups, 1);
  // A tap shorter than a frame still shows its press and release.
  Input::OnKeyEvent(KeyCode::Escape, true);
  Input::OnKeyEvent(KeyCode::Escape, false);
  Step();
  EXPECT_EQ(w->downs, 2);
  EXPECT_EQ(w->ups, 2);
  EXPECT_EQ(w->heldFrames, 3);

  Input::OnMouseButton(0, true);
  Input::OnMouseMove(10, 20);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, AxesEaseSnapAndFallBack) {
  Input::SetKeyForTests(KeyCode::D, true);
  // The axis moves 3 units per second, so 0.1 s gives 0.3, while the raw value jumps straight to
  // 1.
  Step(1, 0.1f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // Five more steps would add 1.5; the value stops at 1.
  Step(5, 0.1f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  // Reversing snaps through zero, then eases the other way.
  Input::SetKeyForTests(KeyCode::D, false);
  Input::SetKeyForTests(KeyCode::LeftArrow, true);
  // Without the snap, the axis would still be at 1 - 0.3 = 0.7.
  Step(1, 0.1f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
  Input::SetKeyForTests(KeyCode::LeftArrow, false);
  // After release it returns at the same rate: -0.3 + 0.05 * 3 = -0.15.
  Step(1, 0.05f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f);
  // The step of 0.3 is larger than the remaining 0.15, and the axis stops at 0 instead of
  // overshooting.
  Step(1, 0.1f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  // Opposite keys together cancel.
  Input::SetKeyForTests(KeyCode::W, true);
  Input::SetKeyForTests(KeyCode::DownArrow, true);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  struct Binding {
    const char* axis;
    KeyCode key;
    float raw;
  };
  // Lets go of W and DownArrow, which are still held.
  Input::ResetForTests();
  for (const Binding& b : {Binding{"Thrust", KeyCode::R, 1}, Binding{"Thrust", KeyCode::PageDown, -1},
                           Binding{"Strafe", KeyCode::E, 1}, Binding{"Strafe", KeyCode::Q, -1}}) {
    Input::SetKeyForTests(b.key, true);
    Step();
    EXPECT_EQ(Input::GetAxisRaw(b.axis), b.raw) << b.axis;
    // Released before the next row, or the opposite key of the same axis would cancel it.
    Input::SetKeyForTests(b.key, false);
    Step();
  }
  // An override applies at once, without a frame or easing, to both the smoothed and the raw
  // value.
  Input::SetAxisOverride("Horizontal", 0.4f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.4f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.4f);
  Input::ClearAxisOverride("Horizontal");
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  // An unknown axis name reads as 0.
  EXPECT_EQ(Input::GetAxis("NoSuchAxis"), 0.0f);
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
  Input::InjectTouch(3, {100, 200}, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  // A finger with no new event stays in the list and turns Stationary.
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::InjectTouch(3, {110, 195}, TouchPhase::Moved);
  Input::InjectTouch(4, {5, 5}, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The movement since the last position: 110 - 100 = 10 and 195 - 200 = -5.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, -5));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Input::InjectTouch(3, {110, 195}, TouchPhase::Ended);
  Input::InjectTouch(4, {5, 5}, TouchPhase::Canceled);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  // Ended and canceled touches are reported for one frame and then leave the list.
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  // A tap within one frame: Began, then Ended on the next frame.
  Input::InjectTouch(0, {1, 1}, TouchPhase::Began);
  // Queued behind Began, because a touch shows one phase per frame.
  Input::InjectTouch(0, {1, 1}, TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a blank touch

  // Acceleration can be read back immediately, with no frame in between.
  Input::SetAcceleration({0.2f, -0.9f, -0.1f});
  EXPECT_EQ(Input::acceleration(), glm::vec3(0.2f, -0.9f, -0.1f));
}

}  // namespace
