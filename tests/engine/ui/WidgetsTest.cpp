/*
 * Drives the button, toggle, slider and scroll widgets with injected pointer events and checks
 * their values, tints and callbacks. The fixture sets a fixed screen size and creates an event
 * system and an empty canvas, to which each test adds its own widgets. Pointer positions are
 * screen pixels while widgets are placed from the canvas centre, so the expected numbers depend on
 * that screen size.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/EngineFixture.h"

namespace {

class WidgetsTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    // This puts the canvas centre at pixel (640, 360), and the tests count one canvas unit as one
    // pixel. Changing the size would make the taps below miss.
    ke::Canvas::SetScreenSize(1280, 720);
    Make("EventSystem")->AddComponent<ke::EventSystem>();
    canvas = kt::MakeCanvas("Canvas", 0);
  }
  ke::GameObject* canvas = nullptr;
};

TEST_F(WidgetsTest, ButtonClicksOnlyWhileInteractableAndTintsWhenDisabled) {
  auto* go = kt::MakeImage("Button", canvas, {0, 0}, {200, 100});
  auto* button = go->AddComponent<ke::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  kt::Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  kt::Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(go->GetComponent<ke::Image>()->tint(), button->colors.disabledColor);
  // Interactable goes back on first, so the disabled component alone can be what stops the third
  // tap.
  button->SetInteractable(true);
  button->SetEnabled(false);  // a disabled component takes no pointer
  kt::Tap({640, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, PressedTintHoldsWhileThePointerIsDown) {
  auto* go = kt::MakeImage("Button", canvas, {0, 0}, {200, 100});
  auto* button = go->AddComponent<ke::Button>();
  button->colors.pressedColor = ke::Color(0.5f, 0.5f, 0.5f, 1);
  button->colors.colorMultiplier = 2.0f;
  ke::EventSystem::InjectPointer(0, ke::PointerPhase::Began, {640, 360});
  // Each colour channel is 0.5 * 2 = 1. Alpha is multiplied as well, 1 * 2 = 2, and must not be
  // clamped to 1.
  EXPECT_EQ(go->GetComponent<ke::Image>()->tint(), ke::Color(1, 1, 1, 2));
  ke::EventSystem::InjectPointer(0, ke::PointerPhase::Ended, {640, 360});
  EXPECT_NE(button->currentState(), ke::Selectable::State::Pressed);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
  auto* groupGo = kt::MakeImage("Group", canvas, {0, 0}, {10, 10});
  auto* group = groupGo->AddComponent<ke::ToggleGroup>();
  std::vector<ke::Toggle*> t;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    // The centres land at x = 340, 640 and 940, so a tap at 640 + 300 hits T2.
    auto* go = kt::MakeImage("T" + std::to_string(i), canvas, {-300.0f + 300.0f * i, 0}, {100, 100});
    auto* tg = go->AddComponent<ke::Toggle>();
    // The starting state and the group are in place before the listener is added, so `changes`
    // holds just what the taps cause.
    tg->SetIsOnWithoutNotify(i == 0);
    tg->SetGroup(group);
    tg->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    t.push_back(tg);
  }
  kt::Tap({640 + 300, 360});  // T2
  EXPECT_FALSE(t[0]->isOn);
  EXPECT_TRUE(t[2]->isOn);
  // The order matters: the toggle that was on reports its change before the newly chosen one does.
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
  kt::Tap({640 + 300, 360});  // the one on cannot be clicked off
  EXPECT_TRUE(t[2]->isOn);
  group->allowSwitchOff = true;
  kt::Tap({640 + 300, 360});
  EXPECT_FALSE(t[2]->isOn);
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, SliderFollowsThePointerAndClamps) {
  auto* go = kt::MakeImage("Slider", canvas, {0, 0}, {400, 40});  // x 440..840
  auto* slider = go->AddComponent<ke::Slider>();
  slider->minValue = 0;
  slider->maxValue = 2;
  auto* fill = kt::MakeImage("Fill", go, {}, {}, true)->GetComponent<ke::RectTransform>();
  slider->fillRect = fill;
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  using ke::PointerPhase;
  // The slider starts at x = 440 and is 400 wide, so 540 is (540 - 440) / 400 = 0.25 of the way,
  // and 0.25 * 2 gives 0.5.
  ke::EventSystem::InjectPointer(0, PointerPhase::Began, {540, 360});
  EXPECT_NEAR(slider->value, 0.5f, 1e-4f);
  ke::EventSystem::InjectPointer(0, PointerPhase::Moved, {740, 360});
  EXPECT_NEAR(slider->value, 1.5f, 1e-4f);
  // The fill anchor holds the fraction of the range, not the value: 1.5 / 2 = 0.75.
  EXPECT_NEAR(fill->anchorMax.x, 0.75f, 1e-4f);
  ke::EventSystem::InjectPointer(0, PointerPhase::Moved, {1200, 360});
  EXPECT_NEAR(slider->value, 2.0f, 1e-4f);
  ke::EventSystem::InjectPointer(0, PointerPhase::Ended, {1200, 360});
  // One call for each new value, 0.5, 1.5 and 2. The release at an unchanged position adds none.
  EXPECT_EQ(seen.size(), 3u);
  slider->wholeNumbers = true;
  // 0.6 must round to the nearest whole number, since cutting off the fraction would give 0.
  slider->SetValue(0.6f);
  EXPECT_EQ(slider->value, 1.0f);
}

TEST_F(WidgetsTest, ScrollRectDragsContentWithinTheViewport) {
  auto* view = kt::MakeImage("View", canvas, {0, 0}, {200, 200});  // y 260..460
  auto* scroll = view->AddComponent<ke::ScrollRect>();
  scroll->horizontal = false;
  auto* content = kt::MakeImage("Content", view, {0, 0}, {200, 600})->GetComponent<ke::RectTransform>();
  content->anchorMin = content->anchorMax = {0.5f, 1.0f};
  content->pivot = {0.5f, 1.0f};  // hangs from the top of the view
  scroll->content = content;
  auto* item = kt::MakeImage("Item", content->gameObject, {0, -50}, {180, 80});  // y 370..450
  item->GetComponent<ke::RectTransform>()->anchorMin = item->GetComponent<ke::RectTransform>()->anchorMax = {0.5f, 1};
  int clicks = 0;
  item->AddComponent<ke::Button>()->onClick.AddListener([&] { ++clicks; });

  EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-4f);  // at the top
  using ke::PointerPhase;
  // The press lands on the item, so its button is a candidate for the click until the move turns
  // the gesture into a drag.
  ke::EventSystem::InjectPointer(0, PointerPhase::Began, {640, 400});
  ke::EventSystem::InjectPointer(0, PointerPhase::Moved, {640, 500});
  ke::EventSystem::InjectPointer(0, PointerPhase::Ended, {640, 500});
  EXPECT_EQ(clicks, 0);  // the drag took the press
  EXPECT_NEAR(content->anchoredPosition.y, 100.0f, 1e-3f);
  // Content of 600 in a view of 200 leaves 400 to scroll. Having moved 100 up from the top, the
  // position is 1 - 100 / 400 = 0.75.
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.75f, 1e-4f);
  // Dragging far past the end stops at the bottom.
  ke::EventSystem::InjectPointer(0, PointerPhase::Began, {640, 300});
  // The move of 700 would carry the content from 100 to 800, but it has to stop at the scroll
  // range of 400.
  ke::EventSystem::InjectPointer(0, PointerPhase::Moved, {640, 1000});
  ke::EventSystem::InjectPointer(0, PointerPhase::Ended, {640, 1000});
  EXPECT_NEAR(content->anchoredPosition.y, 400.0f, 1e-3f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.0f, 1e-4f);
  scroll->SetVerticalNormalizedPosition(1.0f);
  EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f);
}

}  // namespace
