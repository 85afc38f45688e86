// The touch widgets' values and knobs from pointer sequences on a 1280x720
// screen-space canvas, stepped at 50 frames per second.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/scene/SceneLoader.h"
#include "engine/ui/EventSystem.h"
#include "game/player/ControlManager.h"
#include "game/player/CtrlButton.h"
#include "game/player/CtrlButtonCamera.h"
#include "game/player/CtrlPadCarX.h"
#include "game/player/CtrlPadCarY.h"
#include "game/player/CtrlPadXY.h"
#include "game/player/CtrlSteerWheel.h"
#include "game/player/CtrlThrottle.h"
#include "game/player/CtrlThrottleXY.h"
#include "tests/game/player/CtrlWidgetFixture.h"
#include "tests/game/player/PlayerMoveTestDoubles.h"

namespace {

// One pointer sample or a pause, sent to a widget's handlers.
struct Op {
  // The kind decides which fields count: x and y for Down and Drag, seconds for Wait. Up carries
  // no place, and Run sends it at (0, 0), so a widget must not take a value from where the finger
  // was lifted.
  enum Kind { Down, Drag, Up, Wait } kind;
  float x = 0, y = 0;
  float seconds = 0;
};
Op Down(float x, float y) { return {Op::Down, x, y, 0}; }
Op Drag(float x, float y) { return {Op::Drag, x, y, 0}; }
Op Up() { return {Op::Up, 0, 0, 0}; }
Op Wait(float s) { return {Op::Wait, 0, 0, s}; }

class CtrlWidgets : public kt::CtrlWidgetTest {
 protected:
  // Creates W on `area`'s object with its references set before it is enabled.
  template <class W>
  W* Build(ke::RectTransform* area, const std::function<void(W*)>& setup) {
    // An inactive object holds back the widget's enabling until setup has filled in its
    // references. The widgets measure their areas from those, and the tests read results such as
    // zeroPosition straight after Build.
    area->gameObject->SetActive(false);
    W* w = area->gameObject->AddComponent<W>();
    setup(w);
    area->gameObject->SetActive(true);
    Step(1);  // Start
    return w;
  }
  template <class W>
  void Run(W* w, const std::vector<Op>& ops) {
    // Samples go to the handlers at once with no frame between them, so two drags in a row reach
    // the widget within the same frame. Only Wait lets time pass. A second Run carries on from the
    // state the first one left.
    for (const Op& op : ops) switch (op.kind) {
        case Op::Down:
          SendDown(w, op.x, op.y);
          break;
        case Op::Drag:
          SendDrag(w, op.x, op.y);
          break;
        case Op::Up:
          SendUp(w);
          break;
        case Op::Wait:
          Simulate(op.seconds);
          break;
      }
  }
};

// Steering buttons: area 0..400 wide, centre line at x 200.
TEST_F(CtrlWidgets, SteeringPadRampsReversesFromCentreAndRecentres) {
  // The value climbs at 2.2 per second, so 0.2 s gives 0.44 and 0.5 s would give 1.1, capped at 1.
  // After release it falls at 10 per second: 0.08 s takes 0.8 off full lock. A drag to the other
  // side drops the 0.88 reached in 0.4 s to 0 at once, and the climb starts again from there.
  struct Case {
    const char* name;
    std::vector<Op> ops;
    float value;
  } cases[] = {
      {"right half for 0.2 s", {Down(300, 50), Wait(0.2f)}, 0.44f},
      {"right half until full lock", {Down(300, 50), Wait(0.5f)}, 1.0f},
      {"left half", {Down(100, 50), Wait(0.2f)}, -0.44f},
      {"on the centre line steers right", {Down(200, 50), Wait(0.1f)}, 0.22f},
      {"released at full lock, 0.08 s later", {Down(300, 50), Wait(0.5f), Up(), Wait(0.08f)}, 0.2f},
      {"released at full lock, 0.1 s later", {Down(300, 50), Wait(0.5f), Up(), Wait(0.1f)}, 0.0f},
      {"dragged across: restarts from the centre", {Down(300, 50), Wait(0.4f), Drag(100, 50)}, 0.0f},
      {"dragged across, 0.1 s later", {Down(300, 50), Wait(0.4f), Drag(100, 50), Wait(0.1f)}, -0.22f},
  };
  for (const Case& c : cases) {
    ke::RectTransform* area = Element("TurnCar", 0, 0, 400, 180);
    ke::RectTransform* zero = Marker("Zero", 200, 90, area->gameObject);
    auto* pad = Build<kv::CtrlPadCarX>(area, [&](kv::CtrlPadCarX* w) { w->ZeroArea = zero; });
    // The centre line is the marker's place on screen, not the middle of the area, though here
    // both are at 200.
    EXPECT_FLOAT_EQ(pad->zeroPosition, 200.0f) << c.name;
    Run(pad, c.ops);
    EXPECT_NEAR(pad->position, c.value, 1e-4f) << c.name;
    // Removes the area at once and not at the end of the frame, so the next row builds its own in
    // an empty place.
    ke::Object::DestroyImmediate(area->gameObject);
  }
}

TEST_F(CtrlWidgets, SteeringPadAtPlusPointEightPressedLeftDropsToZeroThenRampsDown) {
  ke::RectTransform* area = Element("TurnCar", 0, 0, 400, 180);
  ke::RectTransform* zero = Marker("Zero", 200, 90, area->gameObject);
  auto* pad = Build<kv::CtrlPadCarX>(area, [&](kv::CtrlPadCarX* w) { w->ZeroArea = zero; });
  // Sets up a pad held to the right without going through a press, so the change of side is tested
  // from an exact value.
  pad->position = 0.8f;
  pad->status = 1;
  // 50 lies left of the line at 200, so the target becomes -1. As the present value has the
  // opposite sign, it is dropped to 0 at once and does not ramp down through 0.8.
  pad->SetPosition(50);
  EXPECT_EQ(pad->position, 0.0f);
  EXPECT_EQ(pad->targetPosition, -1.0f);
  // 0.6 s at 2.2 per second would reach -1.32, so this also checks the cap at full left lock.
  Simulate(0.6f);
  EXPECT_FLOAT_EQ(pad->position, -1.0f);
}

// Gas pad: area 0..300 high, centre line at y 150.
TEST_F(CtrlWidgets, GasPadIsFullGasOnOrAboveTheLineAndClearsOnRelease) {
  // There is no ramp here: the value is complete as soon as the sample arrives, so most rows need
  // no Wait. The line itself belongs to the gas side, as 150 gives 1 and 149 gives -1.
  struct Case {
    const char* name;
    std::vector<Op> ops;
    float value;
    int status;
  } cases[] = {
      {"exactly on the line", {Down(1100, 150)}, 1.0f, 1},
      {"above", {Down(1100, 280)}, 1.0f, 1},
      {"below", {Down(1100, 20)}, -1.0f, 1},
      {"dragged below", {Down(1100, 280), Drag(1100, 149)}, -1.0f, 1},
      {"released", {Down(1100, 280), Wait(0.2f), Up()}, 0.0f, 0},
  };
  for (const Case& c : cases) {
    ke::RectTransform* area = Element("Gaz", 1020, 0, 170, 300);
    ke::RectTransform* zero = Marker("Zero", 1105, 150, area->gameObject);
    auto* pad = Build<kv::CtrlPadCarY>(area, [&](kv::CtrlPadCarY* w) { w->ZeroArea = zero; });
    Run(pad, c.ops);
    EXPECT_EQ(pad->position, c.value) << c.name;
    EXPECT_EQ(pad->status, c.status) << c.name;
    ke::Object::DestroyImmediate(area->gameObject);
  }
}

// Joystick: area (100, 100, 200, 200): centre (200, 200), radius 100.
TEST_F(CtrlWidgets, JoystickCornersNormalisingAndXWithoutGravity) {
  // One axis of a unit vector at 45 degrees, about 0.707.
  const float diag = std::sqrt(0.5f);
  // Each axis is the distance from the centre divided by the radius and capped at 1: (250, 170)
  // gives 50 / 100 and -30 / 100. The knob uses the same direction with a reach of 70, so it lands
  // at 200 + 35 and 200 - 21. In the corner the knob is held to the circle, while the value stays
  // (1, 1) unless it is normalised. The waits of 2 s let the knob arrive, as it trails the value.
  struct Case {
    const char* name;
    // With noGravityX the released x value is 0 in the first frame, while y still glides and keeps
    // 0.7 of its size after one frame of 0.02 s. The knob glides on both axes: its distance goes
    // from 70 to 49.
    bool normalize, noGravityX;
    std::vector<Op> ops;
    glm::vec2 value, knob;
  } cases[] = {
      // The 60 px knob travels 70 px at most, so all of it stays on the pad.
      {"corner: value (1, 1), knob at the rim", false, false, {Down(300, 300), Wait(2)}, {1, 1},
       {200 + 70 * diag, 200 + 70 * diag}},
      {"corner normalised", true, false, {Down(300, 300), Wait(2)}, {diag, diag}, {200 + 70 * diag, 200 + 70 * diag}},
      {"far outside the pad: the knob stays on it", false, false, {Down(700, 200), Wait(2)}, {1, 0}, {270, 200}},
      {"inside the circle", false, false, {Down(250, 170), Wait(2)}, {0.5f, -0.3f}, {235, 179}},
      {"released: both glide back", false, false, {Down(300, 300), Wait(2), Up(), Wait(2)}, {0, 0}, {200, 200}},
      {"released without x gravity, one frame", false, true, {Down(300, 300), Wait(2), Up(), Wait(0.02f)},
       {0, 0.7f}, {200 + 49 * diag, 200 + 49 * diag}},
  };
  for (const Case& c : cases) {
    ke::RectTransform* area = Element("Stick", 100, 100, 200, 200);
    ke::RectTransform* knob = Marker("Knob", 200, 200, area->gameObject, 60);
    auto* pad = Build<kv::CtrlPadXY>(area, [&](kv::CtrlPadXY* w) {
      w->SliderArea = area;
      w->Pad = knob;
      w->AlwaysNormalize = c.normalize;
      w->XAxisNoGravity = c.noGravityX;
    });
    // Both figures are measured from the area, whose corner is at (100, 100) and whose width is
    // 200.
    EXPECT_EQ(pad->zeroPosition, glm::vec2(200, 200)) << c.name;
    EXPECT_EQ(pad->sizePadDiv2, 100.0f) << c.name;
    Run(pad, c.ops);
    EXPECT_NEAR(pad->position.x, c.value.x, 1e-3f) << c.name;
    EXPECT_NEAR(pad->position.y, c.value.y, 1e-3f) << c.name;
    const glm::vec2 at = Centre(knob);
    EXPECT_NEAR(at.x, c.knob.x, 0.05f) << c.name;
    EXPECT_NEAR(at.y, c.knob.y, 0.05f) << c.name;
    ke::Object::DestroyImmediate(area->gameObject);
  }
}

// Wheel: (100, 100, 200, 200): centre (200, 200); drags nearer than 24 px are ignored.
TEST_F(CtrlWidgets, SteeringWheelTurnsByDragAroundItsCentre) {
  // Each drag adds the angle between the last direction from the centre and the new one, clockwise
  // being positive. The long turn adds 90, about 89.4 and about 90.6, which is 270 and is capped
  // at 200. Going back up from 90 to (201, 300) leaves the 0.573 degrees by which that point is
  // off the vertical. The samples near the centre are about 18 and 14 px away, inside the ignored
  // 24.
  struct Case {
    const char* name;
    std::vector<Op> ops;
    float angle;
  } cases[] = {
      {"top to right: a quarter turn right", {Down(200, 300), Drag(300, 200)}, 90},
      {"top to left: a quarter turn left", {Down(200, 300), Drag(100, 200)}, -90},
      {"near the centre nothing turns", {Down(200, 300), Drag(210, 215), Drag(190, 190)}, 0},
      {"right round past the limit", {Down(200, 300), Drag(300, 200), Drag(201, 100), Drag(100, 200)}, 200},
      {"back up the right half", {Down(200, 300), Drag(300, 200), Drag(201, 300)}, 0.573f},
  };
  for (const Case& c : cases) {
    ke::RectTransform* area = Element("Wheel", 100, 100, 200, 200);
    auto* wheel = Build<kv::CtrlSteerWheel>(area, [&](kv::CtrlSteerWheel* w) { w->WheelTexture = area; });
    EXPECT_EQ(wheel->guiCenter, glm::vec2(200, 200)) << c.name;
    Run(wheel, c.ops);
    EXPECT_NEAR(wheel->wheelAngle, c.angle, 0.1f) << c.name;
    // The limit of 200 degrees maps to a value of 1, so a quarter turn gives 0.45.
    EXPECT_NEAR(wheel->position, c.angle / 200.0f, 1e-3f) << c.name;
    ke::Object::DestroyImmediate(area->gameObject);
  }
}

TEST_F(CtrlWidgets, ReleasedWheelCentresItsValueFirstAndSpinsBack) {
  ke::RectTransform* area = Element("Wheel", 100, 100, 200, 200);
  auto* wheel = Build<kv::CtrlSteerWheel>(area, [&](kv::CtrlSteerWheel* w) { w->WheelTexture = area; });
  Run(wheel, {Down(200, 300), Drag(300, 200), Drag(201, 100), Drag(100, 200)});
  // The picture is turned in the frame after the drag, so one frame has to pass before its
  // rotation is read.
  Step(1);
  EXPECT_NEAR(std::fmod(area->transform->localEulerAngles().z + 360.0f, 360.0f), 160.0f, 0.1f);  // -200
  // The value and the picture return at their own speeds. After 0.1 s the wheel has turned back 80
  // of its 200 degrees, while the value is already 0 and no longer equals the angle divided by
  // 200.
  Run(wheel, {Up(), Wait(0.1f)});
  EXPECT_NEAR(wheel->position, 0.0f, 1e-5f);
  EXPECT_NEAR(wheel->wheelAngle, 120.0f, 0.01f);  // 800 degrees per second
  // 0.16 s would undo 128 degrees where 120 are left, so the exact 0 shows that the wheel stops
  // upright and does not swing past.
  Simulate(0.16f);
  EXPECT_EQ(wheel->wheelAngle, 0.0f);
  // Disabled while turned, it reads its true place again when re-enabled.
  Run(wheel, {Down(200, 300), Drag(300, 200)});
  Step(1);
  // The area's pivot is its lower left corner, so with the picture still turned by 90 degrees its
  // middle would be at (200, 0). Reading (200, 200) needs the turn undone before the place is
  // measured. No frame runs in between, so switching the object off and on has to do all of it.
  area->gameObject->SetActive(false);
  area->gameObject->SetActive(true);
  EXPECT_EQ(wheel->guiCenter, glm::vec2(200, 200));
  EXPECT_EQ(wheel->wheelAngle, 0.0f);
}

// Airplane throttle: slider (1000, 100, 100, 300), zero line at y 160:
// 240 px above for 0..1, 60 px below for 0..-1.
TEST_F(CtrlWidgets, ThrottleKeepsPositiveSettingsAndSpringsBackFromBraking) {
  // Above the line the distance is divided by 240, below it by 60: 304 is 144 above and gives 0.6,
  // 136 is 24 below and gives -0.4. Releasing a negative value sets it to 0 at once, but the knob
  // follows at its own pace and has covered a fifth of the 24 px after one frame. In the row for y
  // 700 no frame runs, so the knob is still on the zero line.
  struct Case {
    const char* name;
    std::vector<Op> ops;
    float value, knobY;
  } cases[] = {
      {"released at 0.6 stays", {Down(1050, 304), Up(), Wait(1)}, 0.6f, 304},
      {"held at -0.4", {Down(1050, 136), Wait(1)}, -0.4f, 136},
      {"released at -0.4", {Down(1050, 136), Wait(1), Up(), Wait(0.02f)}, 0.0f, 136 + 24 * 0.2f},
      {"above the slider: full", {Down(1050, 700)}, 1.0f, 160},
      {"dragged from full to half", {Down(1050, 700), Drag(1050, 280), Wait(2)}, 0.5f, 280},
  };
  for (const Case& c : cases) {
    ke::RectTransform* area = Element("Throttle", 1000, 100, 100, 300);
    ke::RectTransform* zero = Marker("Zero", 1050, 160, area->gameObject);
    ke::RectTransform* knob = Marker("Knob", 1050, 160, area->gameObject, 60);
    auto* t = Build<kv::CtrlThrottle>(area, [&](kv::CtrlThrottle* w) {
      w->SliderArea = area;
      w->ZeroArea = zero;
      w->Pad = knob;
    });
    // The slider spans 100 to 400 and the line is at 160, which leaves 240 above and 60 below. The
    // two scales differ, so a pixel counts four times as much below the line.
    EXPECT_EQ(t->positiveSizeY, 240.0f);
    EXPECT_EQ(t->negativeSizeY, 60.0f);
    Run(t, c.ops);
    EXPECT_NEAR(t->positionY, c.value, 1e-5f) << c.name;
    EXPECT_NEAR(Centre(knob).y, c.knobY, 0.2f) << c.name;
    EXPECT_NEAR(Centre(knob).x, 1050.0f, 1e-3f) << c.name;
    ke::Object::DestroyImmediate(area->gameObject);
  }
}

TEST_F(CtrlWidgets, ThrottlesSurviveThePauseMenuButNotAVehicleSwitch) {
  ke::RectTransform* area = Element("Throttle", 1000, 100, 100, 300);
  ke::RectTransform* zero = Marker("Zero", 1050, 160, area->gameObject);
  // No knob is given to either slider in this test: the values and targets do not depend on having
  // one.
  auto* t = Build<kv::CtrlThrottle>(area, [&](kv::CtrlThrottle* w) {
    w->SliderArea = area;
    w->ZeroArea = zero;
  });
  ke::RectTransform* heliArea = Element("ThrottleHeli", 900, 100, 300, 300);
  ke::RectTransform* heliZero = Marker("Zero", 1050, 250, heliArea->gameObject);
  auto* h = Build<kv::CtrlThrottleXY>(heliArea, [&](kv::CtrlThrottleXY* w) {
    w->SliderArea = heliArea;
    w->ZeroArea = heliZero;
  });
  Run(t, {Down(1050, 304), Up()});
  // Left pressed on purpose: this slider returns to 0 on release, so its 0.5 has to be held to
  // have something to lose.
  Run(h, {Down(1050, 325)});
  // The rows run in turn on the same two widgets and build on each other. The row that clears the
  // values must stay last, because nothing sets them again.
  struct Case {
    int step;
    float throttle, collective;
  } cases[] = {{3, 0.6f, 0.5f}, {33, 0.6f, 0.5f}, {1, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    // The step has to be in place before the objects are switched off, so that both the disabling
    // and the enabling see it.
    kv::Config::Step = c.step;
    area->gameObject->SetActive(false);
    heliArea->gameObject->SetActive(false);
    Step(1);
    area->gameObject->SetActive(true);
    heliArea->gameObject->SetActive(true);
    EXPECT_NEAR(t->positionY, c.throttle, 1e-5f) << "step " << c.step;
    // The knob's target has to agree with the value that was kept: 160 + 240 * 0.6 is 304, and a
    // cleared throttle aims at the zero line.
    EXPECT_NEAR(t->targetPadY, 160 + 240 * c.throttle, 1e-3f) << "step " << c.step;
    EXPECT_NEAR(h->position.y, c.collective, 1e-5f) << "step " << c.step;
  }
}

// Helicopter slider (900, 100, 300, 300), zero at (1050, 250): 150 px each way.
TEST_F(CtrlWidgets, HelicopterSliderKeepsCollectiveAndStrafeApart) {
  // The stronger axis can shut out the other. With collective at 0.5, moving 90 px sideways would
  // be a strafe of 0.6 but gives none, and in the corner, where both are full, only collective
  // remains. With strafe at 0.6 a collective of 0.2 still counts, though the knob does not show
  // it. When both are small, at 30 / 150, value and knob follow both.
  struct Case {
    const char* name;
    std::vector<Op> ops;
    glm::vec2 value, knob;
  } cases[] = {
      {"collective 0.5 then sideways: no strafe", {Down(1050, 325), Drag(1140, 325), Wait(2)}, {0, 0.5f}, {1050, 325}},
      {"strafe 0.6 then up 0.2: knob stays level", {Down(1140, 250), Drag(1140, 280), Wait(2)}, {0.6f, 0.2f},
       {1140, 250}},
      {"small strafe and collective mix", {Down(1080, 280), Wait(2)}, {0.2f, 0.2f}, {1080, 280}},
      {"left and down", {Down(900, 100), Wait(2)}, {0, -1}, {1050, 100}},
      {"released", {Down(1140, 250), Wait(1), Up(), Wait(2)}, {0, 0}, {1050, 250}},
      {"drag without a press", {Drag(1140, 250), Wait(1)}, {0, 0}, {1050, 250}},
  };
  for (const Case& c : cases) {
    ke::RectTransform* area = Element("ThrottleHeli", 900, 100, 300, 300);
    ke::RectTransform* zero = Marker("Zero", 1050, 250, area->gameObject);
    ke::RectTransform* knob = Marker("Knob", 1050, 250, area->gameObject, 60);
    auto* h = Build<kv::CtrlThrottleXY>(area, [&](kv::CtrlThrottleXY* w) {
      w->SliderArea = area;
      w->ZeroArea = zero;
      w->Pad = knob;
    });
    // The line is in the middle of a 300 px square, so unlike the airplane's throttle both
    // directions have the same scale.
    EXPECT_EQ(h->positiveSize, glm::vec2(150, 150));
    EXPECT_EQ(h->negativeSize, glm::vec2(150, 150));
    Run(h, c.ops);
    EXPECT_NEAR(h->position.x, c.value.x, 1e-5f) << c.name;
    EXPECT_NEAR(h->position.y, c.value.y, 1e-5f) << c.name;
    EXPECT_NEAR(Centre(knob).x, c.knob.x, 0.2f) << c.name;
    EXPECT_NEAR(Centre(knob).y, c.knob.y, 0.2f) << c.name;
    ke::Object::DestroyImmediate(area->gameObject);
  }
}

// The same widgets driven by real pointers through the event system: the
// knob's image lies over the slider and passes the touch to it.
TEST_F(CtrlWidgets, PointersReachTheWidgetsThroughTheEventSystem) {
  Make("EventSystem")->AddComponent<ke::EventSystem>();
  ke::RectTransform* area = Element("Throttle", 1000, 100, 100, 300);
  ke::RectTransform* zero = Marker("Zero", 1050, 160, area->gameObject);
  ke::RectTransform* knob = Marker("Knob", 1050, 160, area->gameObject, 60);
  // The marker has an image as well, and without this it could take a touch meant for the slider.
  zero->GetComponent<ke::Image>()->raycastTarget = false;
  auto* t = Build<kv::CtrlThrottle>(area, [&](kv::CtrlThrottle* w) {
    w->SliderArea = area;
    w->ZeroArea = zero;
    w->Pad = knob;
  });
  // The knob covers y 130 to 190 here, so this press lands on the knob's image and not on the bare
  // slider, yet the slider has to report it.
  ke::EventSystem::InjectPointer(0, ke::PointerPhase::Began, {1050, 165});
  EXPECT_EQ(t->status, 1);
  ke::EventSystem::InjectPointer(0, ke::PointerPhase::Moved, {1050, 250});
  ke::EventSystem::InjectPointer(0, ke::PointerPhase::Moved, {1050, 304});
  ke::EventSystem::InjectPointer(0, ke::PointerPhase::Ended, {1050, 304});
  EXPECT_EQ(t->status, 0);
  // 304 is 144 px above the line of 240, and a positive setting stays after the finger is lifted,
  // so the value can be read after the release.
  EXPECT_NEAR(t->positionY, 0.6f, 1e-5f);
}

// The play scene's control template at its reference size: zero lines and
// areas where the layout puts them, and the buttons wired to the input mapper.
TEST_F(CtrlWidgets, ControlsTemplateLaysOutAndWiresItsWidgets) {
  using PC = kv::Config::PlayerControlEnum;
  ASSERT_TRUE(ke::Instantiate("player/Controls"));
  kv::ControlManager* hub = kv::Config::MyControl.get();
  ASSERT_TRUE(hub);
  // Lets the new widgets start before a vehicle is handed over and their measurements are read.
  Step(1);
  kt::RecordingVehicle* plane = kt::MakeVehicle("Plane", 0);
  hub->ChangeControl(PC::Airplane, false, plane);
  ASSERT_TRUE(hub->ctrlThrottle && hub->ctrlPitchRoll);
  EXPECT_FLOAT_EQ(hub->ctrlThrottle->zeroPositionY, 90.0f);
  // The knob's track stops half a knob (25 px) inside each end of the slider.
  EXPECT_FLOAT_EQ(hub->ctrlThrottle->positiveSizeY, 215.0f);
  // Together with the half knobs this fits a slider from 30 to 330: 90 - 35 - 25 at the bottom and
  // 90 + 215 + 25 at the top.
  EXPECT_FLOAT_EQ(hub->ctrlThrottle->negativeSizeY, 35.0f);
  EXPECT_EQ(hub->ctrlPitchRoll->zeroPosition, glm::vec2(160, 160));
  EXPECT_FLOAT_EQ(hub->ctrlPitchRoll->sizePadDiv2, 130.0f);
  ASSERT_TRUE(hub->myCtrlCamera && hub->myCtrlCamera->GetComponent<kv::CtrlButtonCamera>());
  auto* gears = hub->ctrlGears ? hub->ctrlGears->GetComponent<kv::CtrlButton>() : nullptr;
  ASSERT_TRUE(gears);
  EXPECT_FALSE(gears->enabled()) << "not an airplane model with animated gear";
  // This plane has no gear to show, so the change of control left the button disabled. It is
  // enabled by hand just to follow a tap along the template's own wiring to the vehicle.
  gears->SetEnabled(true);
  gears->OnPointerDown(ke::PointerEventData{});
  // One tap must arrive as exactly one call; a button wired twice would count 2.
  EXPECT_EQ(plane->Count("Gear"), 1);
  EXPECT_EQ(plane->Last("Gear"), 0.0f);

  hub->ChangeControl(PC::Helicopter, false, kt::MakeVehicle("Heli", 200));
  ASSERT_TRUE(hub->ctrlThrottleHeli && hub->ctrlEngineHeli && hub->myCtrlCameraHeli);
  EXPECT_EQ(hub->ctrlThrottleHeli->zeroPosition, glm::vec2(1130, 180));
  EXPECT_TRUE(hub->ctrlEngineHeli->GetComponent<kv::CtrlButton>());

  // The same hub goes from one kind of vehicle to the next without being rebuilt, so each set of
  // widgets has to measure itself when its turn comes.
  hub->ChangeControl(PC::Car, false, kt::MakeVehicle("Car", 100));
  EXPECT_FLOAT_EQ(hub->ctrlGazCar->zeroPosition, 180.0f);
  EXPECT_FLOAT_EQ(hub->ctrlTurnBTCar->zeroPosition, 220.0f);
  kv::Config::PadMode = 2;  // the wheel instead of the buttons
  // Setting PadMode alone changes nothing on screen; this call applies it, and the wheel must then
  // know its centre.
  hub->SetPad();
  EXPECT_EQ(hub->ctrlTurnWheelCar->guiCenter, glm::vec2(170, 170));
}

TEST_F(CtrlWidgets, LeftHandModeSwapsTheCarControlsAndTheirZeroLines) {
  using PC = kv::Config::PlayerControlEnum;
  ASSERT_TRUE(ke::Instantiate("player/Controls"));
  kv::ControlManager* hub = kv::Config::MyControl.get();
  ASSERT_TRUE(hub && hub->patronCar);
  Step(1);
  kv::Config::leftHand = true;
  // The mode is already set, so the change of control has to apply it with no separate call to
  // SetLeftMode.
  hub->ChangeControl(PC::Car, false, kt::MakeVehicle("Car", 100));
  auto* gaz = hub->ctrlGazCar->gameObject->GetComponent<ke::RectTransform>();
  EXPECT_FLOAT_EQ(Screen(gaz->gameObject).x, 30.0f) << "gas on the left";
  // The steering line is mirrored across the 1280 px screen: 1280 - 220 is 1060. A line measured
  // before the swap would still be 220 and would make nearly all of the moved pad steer right.
  EXPECT_FLOAT_EQ(hub->ctrlTurnBTCar->zeroPosition, 1060.0f) << "steering on the right";
  // This line is a height, so moving the pad to the other side must not change it.
  EXPECT_FLOAT_EQ(hub->ctrlGazCar->zeroPosition, 180.0f);
  kv::Config::leftHand = false;
  // With no change of vehicle the new setting has to be applied by hand. The steering line must be
  // measured again too, which the return to 220 shows.
  hub->SetLeftMode();
  EXPECT_FLOAT_EQ(Screen(gaz->gameObject).x, 1080.0f);
  EXPECT_FLOAT_EQ(hub->ctrlTurnBTCar->zeroPosition, 220.0f);
}

}  // namespace
