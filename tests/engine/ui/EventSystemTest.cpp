/*
 * Sends pointer input into two overlapping canvases and compares the exact order of the events
 * that handlers record. A pointer first finds the top-most raycast target; from there each event
 * goes to a handler on that object or on one of its parents. The recorders write into one shared
 * log, which is cleared before each sequence that is checked. InjectPointer and Tap deliver events
 * at once, so the log is read without stepping the engine. Further cases cover drags, several
 * touches, selection and objects that are hidden during a press.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/EngineFixture.h"

namespace {

using kt::UiLog;
using Log = std::vector<std::string>;

// Screen 1280x720, scale 1. Layout (screen pixels):
//   Main canvas (order 0): Back covers the screen;
//     ButtonA x 440..640, y 310..410 with Icon (x 470..510, no handlers) and
//     Shade over all of it (not a raycast target);
//     ButtonB x 540..740 (a later sibling, so on top of ButtonA's right part).
//   Popup canvas (order 5, made first): Dialog x 690..890, y 260..460.
class EventSystemTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    ke::Canvas::SetScreenSize(1280, 720);
    Make("EventSystem")->AddComponent<ke::EventSystem>();
    // Created before the main canvas, so creation order alone would put it underneath; only its
    // sorting order brings it to the front.
    auto* popup = kt::MakeCanvas("Popup", 5);
    dialog = kt::MakeImage("Dialog", popup, {150, 0}, {200, 200});
    dialog->AddComponent<kt::PressRecorder>();
    auto* main = kt::MakeCanvas("Main", 0);
    back = kt::MakeImage("Back", main, {}, {}, true);
    back->AddComponent<kt::PressRecorder>();
    a = kt::MakeImage("ButtonA", back, {-100, 0}, {200, 100});
    a->AddComponent<kt::PressRecorder>();
    // Placed relative to ButtonA, whose centre is at x 540: 540 - 50 gives 490, which is inside
    // the button but left of ButtonB.
    kt::MakeImage("Icon", a, {-50, 0}, {40, 40});
    kt::MakeImage("Shade", a, {}, {}, true)->GetComponent<ke::Image>()->raycastTarget = false;
    b = kt::MakeImage("ButtonB", back, {0, 0}, {200, 100});
    b->AddComponent<kt::PressRecorder>();
    // The log is shared between tests, so entries from an earlier one are dropped here.
    UiLog().clear();
  }
  ke::GameObject *dialog = nullptr, *back = nullptr, *a = nullptr, *b = nullptr;
};

TEST_F(EventSystemTest, TapGoesToTheTopMostTargetAndBubbles) {
  struct Case {
    const char* what;
    glm::vec2 at;
    const char* hit;
    // Enter and Exit go to the target and its parents, whereas Down, Up and Click stop at the
    // first object that handles them. Objects merely lying underneath get nothing, so Back is
    // absent from the Dialog row.
    Log events;
  };
  const Case cases[] = {
      {"button alone",
       {450, 360},
       "ButtonA",
       {"ButtonA:Enter", "Back:Enter", "ButtonA:Down", "ButtonA:Up", "ButtonA:Click", "ButtonA:Exit", "Back:Exit"}},
      {"later sibling on top",
       {600, 360},
       "ButtonB",
       {"ButtonB:Enter", "Back:Enter", "ButtonB:Down", "ButtonB:Up", "ButtonB:Click", "ButtonB:Exit", "Back:Exit"}},
      {"child without handlers bubbles to its button; shade ignored",
       {490, 360},
       "Icon",
       {"ButtonA:Enter", "Back:Enter", "ButtonA:Down", "ButtonA:Up", "ButtonA:Click", "ButtonA:Exit", "Back:Exit"}},
      {"higher sorting order on top",
       {720, 360},
       "Dialog",
       {"Dialog:Enter", "Dialog:Down", "Dialog:Up", "Dialog:Click", "Dialog:Exit"}},
      {"background", {100, 100}, "Back", {"Back:Enter", "Back:Down", "Back:Up", "Back:Click", "Back:Exit"}},
  };
  for (const Case& c : cases) {
    UiLog().clear();
    // Returns the graphic that was hit, before any bubbling: Icon is the answer at (490, 360)
    // although ButtonA gets the events.
    ke::Graphic* top = ke::EventSystem::RaycastTop(c.at);
    ASSERT_NE(top, nullptr) << c.what;
    EXPECT_EQ(top->gameObject->name, c.hit) << c.what;
    kt::Tap(c.at);
    EXPECT_EQ(UiLog(), c.events) << c.what;
  }
}

TEST_F(EventSystemTest, HiddenObjectsAndDisabledHandlersTakeNothing) {
  b->SetActive(false);
  // This point lies in the overlap of both buttons, so with ButtonB hidden the tap falls through
  // to ButtonA.
  kt::Tap({600, 360});
  EXPECT_EQ(UiLog(), (Log{"ButtonA:Enter", "Back:Enter", "ButtonA:Down", "ButtonA:Up", "ButtonA:Click", "ButtonA:Exit",
                          "Back:Exit"}));
  UiLog().clear();
  // The object is still visible and still hit, but its disabled recorder is passed over and the
  // press bubbles up to Back.
  a->GetComponent<kt::PressRecorder>()->SetEnabled(false);
  kt::Tap({450, 360});
  EXPECT_EQ(UiLog(), (Log{"Back:Enter", "Back:Down", "Back:Up", "Back:Click", "Back:Exit"}));
}

TEST_F(EventSystemTest, ReleaseOverAnotherObjectIsNoClick) {
  using ke::PointerPhase;
  ke::EventSystem::InjectPointer(0, PointerPhase::Began, {450, 360});
  ke::EventSystem::InjectPointer(0, PointerPhase::Moved, {650, 360});  // over ButtonB only
  ke::EventSystem::InjectPointer(0, PointerPhase::Ended, {650, 360});
  // The release goes to ButtonA, which took the press, but without a Click because the pointer is
  // elsewhere. Back is a parent of both buttons, so it is neither left nor entered again during
  // the move.
  EXPECT_EQ(UiLog(), (Log{"ButtonA:Enter", "Back:Enter", "ButtonA:Down", "ButtonA:Exit", "ButtonB:Enter", "ButtonA:Up",
                          "ButtonB:Exit", "Back:Exit"}));
}

TEST_F(EventSystemTest, DragPastTheThresholdTakesThePressFromTheButton) {
  using ke::PointerPhase;
  auto* area = kt::MakeImage("Area", back, {-400, 0}, {300, 300});  // x 90..390
  // Only the area handles drags; the item inside it handles presses, so a single gesture can
  // concern both.
  area->AddComponent<kt::DragRecorder>();
  auto* item = kt::MakeImage("Item", area, {0, 0}, {100, 50});
  item->AddComponent<kt::PressRecorder>();

  // A small wobble is still a click.
  ke::EventSystem::InjectPointer(0, PointerPhase::Began, {240, 360});
  // A move of (5, 2) is about 5.4 pixels and stays below the drag threshold.
  ke::EventSystem::InjectPointer(0, PointerPhase::Moved, {245, 362});
  ke::EventSystem::InjectPointer(0, PointerPhase::Ended, {245, 362});
  EXPECT_EQ(UiLog(), (Log{"Item:Enter", "Back:Enter", "Item:Down", "Item:Up", "Item:Click", "Item:Exit", "Back:Exit"}));

  UiLog().clear();
  ke::EventSystem::InjectPointer(0, PointerPhase::Began, {240, 360});
  // 15 pixels is past the threshold. The area begins its drag, and the item gets its Up at that
  // moment, which is why no Click follows later.
  ke::EventSystem::InjectPointer(0, PointerPhase::Moved, {240, 375});
  // The item reaches up to y 385, so at 390 the pointer leaves it while the drag goes on.
  ke::EventSystem::InjectPointer(0, PointerPhase::Moved, {240, 390});
  ke::EventSystem::InjectPointer(0, PointerPhase::Ended, {240, 390});
  EXPECT_EQ(UiLog(), (Log{"Item:Enter", "Back:Enter", "Item:Down", "Area:BeginDrag", "Item:Up", "Area:Drag",
                          "Item:Exit", "Area:Drag", "Area:EndDrag", "Back:Exit"}));
}

TEST_F(EventSystemTest, TwoTouchesAreIndependent) {
  using ke::PointerPhase;
  ke::EventSystem::InjectPointer(0, PointerPhase::Began, {450, 360});
  ke::EventSystem::InjectPointer(1, PointerPhase::Began, {720, 360});
  ke::EventSystem::InjectPointer(0, PointerPhase::Ended, {450, 360});
  ke::EventSystem* es = ke::EventSystem::current();
  // Releasing touch 0 must not disturb touch 1, which is still held on the dialog.
  EXPECT_TRUE(es->IsPointerOverGameObject(1));
  EXPECT_FALSE(es->IsPointerOverGameObject(0));
  ke::EventSystem::InjectPointer(1, PointerPhase::Ended, {720, 360});
  EXPECT_FALSE(es->IsPointerOverGameObject());
  EXPECT_EQ(std::count(UiLog().begin(), UiLog().end(), "ButtonA:Click"), 1);
  EXPECT_EQ(std::count(UiLog().begin(), UiLog().end(), "Dialog:Click"), 1);
}

TEST_F(EventSystemTest, PressingASelectableSelectsItAndEmptySpaceClearsIt) {
  // The recorder only logs; the Button is what makes this object selectable.
  a->AddComponent<ke::Button>();
  ke::EventSystem* es = ke::EventSystem::current();
  kt::Tap({450, 360});
  EXPECT_EQ(es->currentSelectedGameObject(), a);
  // Hits Back, which is not selectable, so the selection is cleared.
  kt::Tap({100, 100});
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

// A handler that hides its own object mid-press: the rest of the sequence
// skips it and nothing breaks.
class HideOnDown : public ke::Component {
 public:
  void OnPointerDown(const ke::PointerEventData&) override { gameObject->SetActive(false); }
};

TEST_F(EventSystemTest, HandlerHidingItsObjectEndsItsEvents) {
  a->AddComponent<HideOnDown>();
  kt::Tap({450, 360});
  // The recorder logs the Down as well, but ButtonA gets no Up, Click or Exit once it is hidden.
  // Its parent Back still receives the Exit that matches its Enter.
  EXPECT_EQ(UiLog(), (Log{"ButtonA:Enter", "Back:Enter", "ButtonA:Down", "Back:Exit"}));
  EXPECT_FALSE(a->activeInHierarchy());
}

TEST_F(EventSystemTest, NoEventSystemNoEvents) {
  ke::EventSystem::current()->SetEnabled(false);
  // The false result tells the caller that nobody took the pointer, although the point lies over
  // ButtonA.
  EXPECT_FALSE(ke::EventSystem::InjectPointer(0, ke::PointerPhase::Began, {450, 360}));
  EXPECT_TRUE(UiLog().empty());
}

}  // namespace
