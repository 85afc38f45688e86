/*
 * Loads the viewer's test scene and clicks its button in two ways: straight through the event
 * system, and as touches through the input layer. Set-up finds the counter, its label and the
 * button's centre, which the tests then use. The direct route acts at once, while a touch takes
 * effect in the step that follows it.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDemoCounter.h"
#include "tests/support/EngineFixture.h"

namespace {

// The viewer's test scene, run headless: its button reaches the counter.
class ViewerSceneTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    ke::Input::ResetForTests();
    // Set before the load, so that the scene is laid out at this size; the centre of 640, 80
    // expected below depends on it.
    ke::Canvas::SetScreenSize(1280, 720);
    ASSERT_TRUE(ke::Engine::Get().LoadSceneNow("ViewerTest"));
    Step(2);
    counter = ke::GameObject::Find("Logic")->GetComponent<ke::UiDemoCounter>();
    label = ke::GameObject::Find("Canvas")->transform->Find("Counter")->gameObject->GetComponent<ke::Text>();
    glm::vec3 c[4];
    ke::GameObject::Find("Canvas")
        ->transform->Find("Button")
        ->gameObject->GetComponent<ke::RectTransform>()
        ->GetWorldCorners(c);
    // Corners 0 and 2 are diagonally opposite, so their mean is the centre.
    buttonCentre = glm::vec2(c[0] + c[2]) * 0.5f;
  }
  void TearDown() override {
    ke::Input::ResetForTests();
    kt::EngineTest::TearDown();
  }
  ke::UiDemoCounter* counter = nullptr;
  ke::Text* label = nullptr;
  glm::vec2 buttonCentre{0.0f};
};

TEST_F(ViewerSceneTest, InjectedClickReachesTheCounter) {
  EXPECT_NEAR(buttonCentre.x, 640.0f, 1e-3f);
  EXPECT_NEAR(buttonCentre.y, 80.0f, 1e-3f);  // 40 up from the bottom, 80 high
  ke::EventSystem::InjectPointer(0, ke::PointerPhase::Began, buttonCentre);
  ke::EventSystem::InjectPointer(0, ke::PointerPhase::Ended, buttonCentre);
  EXPECT_EQ(counter->count, 1);
  EXPECT_EQ(label->plainText(), "Clicks: 1");
}

TEST_F(ViewerSceneTest, TouchThroughInputClicksOnTheFollowingFrames) {
  // What the viewer does with the mouse: touch 0 down, then up.
  ke::Input::InjectTouch(0, buttonCentre, ke::TouchPhase::Began);
  Step(1);
  EXPECT_EQ(counter->count, 0);  // pressed, not yet released
  ke::Input::InjectTouch(0, buttonCentre, ke::TouchPhase::Ended);
  Step(1);
  EXPECT_EQ(counter->count, 1);
  // A press that slides off the button before lifting is no click.
  ke::Input::InjectTouch(0, buttonCentre, ke::TouchPhase::Began);
  Step(1);
  // The button's top edge is at 80 + 40 = 120, so a touch at 80 + 300 = 380 is well clear of it.
  ke::Input::InjectTouch(0, buttonCentre + glm::vec2(0, 300), ke::TouchPhase::Moved);
  Step(1);
  ke::Input::InjectTouch(0, buttonCentre + glm::vec2(0, 300), ke::TouchPhase::Ended);
  Step(1);
  EXPECT_EQ(counter->count, 1);
}

}  // namespace
