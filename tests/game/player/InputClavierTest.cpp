// Input mapping: keyboard axes added to the widgets and clamped, the sources
// chosen by the controlled kind and the pad mode, and the camera drag pad.
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/Config.h"
#include "game/core/MissionLinks.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/player/CtrlCenterPad.h"
#include "game/player/CtrlPadCarX.h"
#include "game/player/CtrlPadCarY.h"
#include "game/player/CtrlPadXY.h"
#include "game/player/CtrlSteerWheel.h"
#include "game/player/CtrlThrottle.h"
#include "game/player/CtrlThrottleXY.h"
#include "game/player/InputClavier.h"
#include "game/player/InputGyro.h"
#include "game/player/PlayerMove.h"
#include "tests/game/player/PlayerMoveTestDoubles.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;
using PC = kv::Config::PlayerControlEnum;

// Returns a borrowed pointer: the object comes from GameObject::Create and nothing here deletes
// it. The component is found through hub, not by its name.
template <class W>
W* Widget(const char* name) {
  return ke::GameObject::Create(name)->AddComponent<W>();
}

// Each mapping test pins the inputs (Keys, widget positions, Tilt, Config), calls
// mapper->UpdateMe() by hand and reads the result at the far end, on a recording vehicle, the
// officer or the camera. The expected numbers therefore include what the router does after the
// mapper. No test updates gyro itself, so a tilt reaches a vehicle through mapper->UpdateMe()
// alone.
class InputClavierTest : public kt::GameTest {
 protected:
  // The order matters: the widgets are set on hub, and PlayerMove and InputGyro sit on the same
  // object, before StartMe runs, because StartMe copies the widget pointers and looks up those
  // neighbours.
  void SetUp() override {
    kt::GameTest::SetUp();
    hub = Make("Control")->AddComponent<kv::ControlManager>();
    hub->ctrlCenterPad = pad = Widget<kv::CtrlCenterPad>("CenterPad");
    hub->ctrlThrottle = throttle = Widget<kv::CtrlThrottle>("Throttle");
    hub->ctrlPitchRoll = pitchRoll = Widget<kv::CtrlPadXY>("PitchRoll");
    hub->ctrlJoystickChar = joystick = Widget<kv::CtrlPadXY>("Joystick");
    hub->ctrlTurnBTCar = turnCar = Widget<kv::CtrlPadCarX>("TurnCar");
    hub->ctrlTurnWheelCar = wheel = Widget<kv::CtrlSteerWheel>("Wheel");
    hub->ctrlGazCar = gazCar = Widget<kv::CtrlPadCarY>("GazCar");
    hub->ctrlTurnBoat = turnBoat = Widget<kv::CtrlPadCarX>("TurnBoat");
    hub->ctrlGazBoat = gazBoat = Widget<kv::CtrlPadCarY>("GazBoat");
    hub->ctrlThrottleHeli = throttleHeli = Widget<kv::CtrlThrottleXY>("ThrottleHeli");
    hub->ctrlTurnHeli = turnHeli = Widget<kv::CtrlPadXY>("TurnHeli");
    hub->gameObject->AddComponent<kv::PlayerMove>();
    gyro = hub->gameObject->AddComponent<kv::InputGyro>();
    mapper = hub->gameObject->AddComponent<kv::InputClavier>();
    officer = Make("Officer")->AddComponent<kv::Character>();
    cam = Make("Camera")->AddComponent<kv::CameraMove>();
    // Both bounds lie far outside the -6 and 2 degrees that the drag test expects.
    cam->minAngle = glm::vec2(-90.0f, 90.0f);
    hub->MyCar = car = kt::MakeVehicle("Car", 100);
    hub->MyBoat = boat = kt::MakeVehicle("Boat", 300);
    hub->MyAircraft = plane = kt::MakeVehicle("Plane", 0);
    hub->MyHeli = heli = kt::MakeVehicle("Heli", 200);
    // A widget put on hub after this call would not reach the mapper's own copies.
    mapper->StartMe();
    Config::Step = 1;
  }
  // Pins the keyboard axes for the next reading.
  static void Keys(float h, float v, float thrust = 0.0f, float strafe = 0.0f) {
    // The four axes are written on each call, so a thrust or strafe left out goes back to 0
    // instead of keeping an earlier value.
    ke::Input::SetAxisOverride("Horizontal", h);
    ke::Input::SetAxisOverride("Vertical", v);
    ke::Input::SetAxisOverride("Thrust", thrust);
    ke::Input::SetAxisOverride("Strafe", strafe);
  }
  // Takes the wanted gyro outputs and works back to an accelerometer vector. A pitch of 0.4 gives
  // x = 0.4 * 35 / 90, read as 14 degrees, and 14 / 35 is 0.4 again. A roll of 0.25 gives y = 5 /
  // 90, read as -5 degrees, which the inversion turns into 0.25. This holds only while the roll
  // calibration is 0.
  void Tilt(float pitch, float roll) {
    // x gives pitch (maxPitch 35), y gives roll (maxRoll 20, inverted), face up.
    ke::Input::SetAcceleration({pitch * 35.0f / 90.0f, roll * 20.0f / 90.0f, -0.9f});
    ke::Input::NewFrame(0.02f);
  }

  kv::ControlManager* hub = nullptr;
  kv::InputClavier* mapper = nullptr;
  kv::InputGyro* gyro = nullptr;
  kv::Character* officer = nullptr;
  kv::CameraMove* cam = nullptr;
  kv::CtrlCenterPad* pad = nullptr;
  kv::CtrlThrottle* throttle = nullptr;
  kv::CtrlPadXY *pitchRoll = nullptr, *joystick = nullptr, *turnHeli = nullptr;
  kv::CtrlPadCarX *turnCar = nullptr, *turnBoat = nullptr;
  kv::CtrlSteerWheel* wheel = nullptr;
  kv::CtrlPadCarY *gazCar = nullptr, *gazBoat = nullptr;
  kv::CtrlThrottleXY* throttleHeli = nullptr;
  // These keep the last value and the number of calls under each setter's name, so a test can also
  // prove that a setter was not called.
  kt::RecordingVehicle *car = nullptr, *boat = nullptr, *plane = nullptr, *heli = nullptr;
};

// The sum is clamped, not averaged: 1 + 1 stays at 1 and -1 - 0.5 stays at -1. Opposite inputs
// cancel, so -0.5 + 1 leaves 0.5.
TEST_F(InputClavierTest, KeyboardAndWidgetAddUpWithinOne) {
  struct Case {
    float key, widget, out;
  } cases[] = {{1, 1, 1}, {-1, -0.5f, -1}, {0.3f, 0.2f, 0.5f}, {0, -1, -1}, {-0.5f, 1, 0.5f}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(kv::InputClavier::Combine(c.key, c.widget), c.out);
}

TEST_F(InputClavierTest, StartCopiesTheWidgetsAndFindsItsNeighbours) {
  EXPECT_EQ(mapper->playerMove.get(), hub->gameObject->GetComponent<kv::PlayerMove>());
  EXPECT_EQ(mapper->inGyro.get(), gyro);
  EXPECT_EQ(mapper->ctrlGazCar.get(), gazCar);
  EXPECT_EQ(mapper->ctrlTurnHeli.get(), turnHeli);
  EXPECT_EQ(mapper->ctrlCenterPad.get(), pad);
}

// Buttons, wheel and tilt hold different values (0.5, -0.25, 0.4), so a wrong source shows in the
// result. Mode 1 gives (0.2 + 0.5) * 0.7 = 0.49; with the key at 1 the sum is clamped to 1 before
// the scaling, giving 0.7. Mode 2 gives 0.5 - 0.25 = 0.25. Mode 0 takes the tilt's pitch alone and
// ignores the key. An unknown mode such as 9 falls back to the buttons.
TEST_F(InputClavierTest, CarSteersByPadMode) {
  Config::PlayerControl = PC::Car;
  gazCar->position = 1.0f;
  turnCar->position = 0.5f;
  wheel->position = -0.25f;
  Tilt(0.4f, 0.0f);
  struct Case {
    int padMode;
    float horizontal;
    float steer;  // after the router: buttons x 0.7, wheel and tilt by identity curves
  } cases[] = {{1, 0.2f, 0.7f * 0.7f}, {1, 1.0f, 0.7f}, {2, 0.5f, 0.25f}, {0, 1.0f, 0.4f}, {9, 0.2f, 0.49f}};
  for (const Case& c : cases) {
    Config::PadMode = c.padMode;
    // Vertical -0.5 plus gas 1 is 0.5, yet the car's motor receives 1: for a car only the
    // direction of the sum counts.
    Keys(c.horizontal, -0.5f);
    mapper->UpdateMe();
    EXPECT_NEAR(car->Last("Steer"), c.steer, 1e-4f) << "pad mode " << c.padMode;
    EXPECT_EQ(car->Last("Motor"), 1.0f) << "Vertical -0.5 + gas 1 still drives forward";
  }
  // Full reverse on the keyboard against full gas adds up to exactly 0, and the motor must get 0
  // rather than a direction.
  Keys(0.0f, -1.0f);
  mapper->UpdateMe();
  EXPECT_EQ(car->Last("Motor"), 0.0f);
}

// The tilt is at full scale on both axes, so it would push the steering to 1 if it leaked in. The
// expected 0.75 is key 0.25 plus button 0.5. Unlike the car, the boat gets the motor sum as it is:
// 0.5 - 1 = -0.5.
TEST_F(InputClavierTest, BoatAlwaysUsesItsButtons) {
  Config::PlayerControl = PC::Boat;
  turnBoat->position = 0.5f;
  gazBoat->position = -1.0f;
  Tilt(1.0f, 1.0f);
  for (int mode : {0, 1, 2}) {
    Config::PadMode = mode;
    Keys(0.25f, 0.5f);
    mapper->UpdateMe();
    EXPECT_FLOAT_EQ(boat->Last("Motor"), -0.5f);
    // The router still picks the curve by mode; with identity curves the value is unchanged.
    EXPECT_FLOAT_EQ(boat->Last("Steer"), 0.75f) << "pad mode " << mode;
  }
}

// The full tilt would show as 1 on an axis if pad mode 0 counted on foot. With the keys at rest
// the joystick passes through unchanged; then 1 + 0.6 is clamped to 1 and -1 + 0.3 gives -0.7.
TEST_F(InputClavierTest, OfficerWalksWithTheJoystick) {
  Config::PlayerControl = PC::Character;
  Config::PadMode = 0;  // no tilt mode on foot
  Tilt(1.0f, 1.0f);
  joystick->position = glm::vec2(0.3f, 0.6f);
  Keys(0.0f, 0.0f);
  mapper->UpdateMe();
  EXPECT_FLOAT_EQ(officer->inputAxeY, 0.6f);
  EXPECT_FLOAT_EQ(officer->inputAxeX, 0.3f);
  Keys(-1.0f, 1.0f);
  mapper->UpdateMe();
  EXPECT_FLOAT_EQ(officer->inputAxeY, 1.0f);
  EXPECT_FLOAT_EQ(officer->inputAxeX, -0.7f);
}

// With the stick, roll is 0.1 + 0.2 and pitch 0.1 - 0.4; the helicopter's turn is 0.1 - 0.3 and
// its forward 0.1 + 0.5. In mode 0 the tilt replaces both keys and stick, and the axes cross over:
// the gyro's pitch (0.5) drives roll and turn, its roll (0.25) drives pitch and forward. Thrust
// (0.2 + 0.6), altitude (0.2 + 0.8) and strafe (-0.3 + 0.1) are the same in the three modes.
TEST_F(InputClavierTest, AircraftUseTheStickExceptInTiltMode) {
  pitchRoll->position = glm::vec2(0.2f, -0.4f);
  turnHeli->position = glm::vec2(-0.3f, 0.5f);
  throttle->positionY = 0.6f;
  throttleHeli->position = glm::vec2(0.1f, 0.8f);
  Tilt(0.5f, 0.25f);
  struct Case {
    int padMode;
    float roll, pitch, turn, forward;
  } cases[] = {{1, 0.3f, -0.3f, -0.2f, 0.6f}, {2, 0.3f, -0.3f, -0.2f, 0.6f}, {0, 0.5f, 0.25f, 0.5f, 0.25f}};
  for (const Case& c : cases) {
    Config::PadMode = c.padMode;
    Keys(0.1f, 0.1f, 0.2f, -0.3f);
    Config::PlayerControl = PC::Airplane;
    mapper->UpdateMe();
    EXPECT_NEAR(plane->Last("Roll"), c.roll, 1e-4f) << "pad mode " << c.padMode;
    EXPECT_NEAR(plane->Last("Pitch"), c.pitch, 1e-4f) << "pad mode " << c.padMode;
    EXPECT_NEAR(plane->Last("Thrust"), 0.8f, 1e-4f);
    Config::PlayerControl = PC::Helicopter;
    mapper->UpdateMe();
    EXPECT_NEAR(heli->Last("Turn"), c.turn, 1e-4f) << "pad mode " << c.padMode;
    EXPECT_NEAR(heli->Last("Forward"), c.forward, 1e-4f) << "pad mode " << c.padMode;
    EXPECT_NEAR(heli->Last("Altitude"), 1.0f, 1e-4f);
    EXPECT_NEAR(heli->Last("Strafe"), -0.2f, 1e-4f);
  }
}

TEST_F(InputClavierTest, OnlyTheControlledKindReceivesValues) {
  // Starts the records from empty, so the checks below count only what the UpdateMe calls in this
  // test send.
  for (kt::RecordingVehicle* v : {car, boat, plane, heli}) v->Clear();
  Config::PlayerControl = PC::None;
  Keys(1.0f, 1.0f, 1.0f, 1.0f);
  mapper->UpdateMe();
  for (kt::RecordingVehicle* v : {car, boat, plane, heli}) EXPECT_TRUE(v->count.empty());
  // The axes are still pinned at 1 from the Keys call above. One update sends one motor value to
  // the boat and nothing to the car.
  Config::PlayerControl = PC::Boat;
  mapper->UpdateMe();
  EXPECT_EQ(car->count.size(), 0u);
  EXPECT_EQ(boat->Count("Motor"), 1);
}

TEST_F(InputClavierTest, DragPadTurnsTheCameraFromThePressPoint) {
  Config::PlayerControl = PC::None;  // the pad works for every kind
  ke::PointerEventData e;
  e.position = {100.0f, 200.0f};
  pad->OnPointerDown(e);
  mapper->UpdateMe();
  EXPECT_FALSE(cam->isRetourAngleNormal) << "the view stops returning while the finger is down";
  EXPECT_EQ(mapper->previousY, 200.0f);

  // Zeroed after the press, so the angles below come from the drag alone: 10 pixels right give 2
  // degrees and 30 pixels up give -6.
  cam->rotateView = glm::vec3(0.0f);
  e.position = {110.0f, 230.0f};
  pad->OnDrag(e);
  mapper->UpdateMe();
  // Upwards lowers the view, right turns it right, 0.2 degree per pixel.
  EXPECT_NEAR(cam->rotateView.x, -6.0f, 1e-4f);
  EXPECT_NEAR(cam->rotateView.y, 2.0f, 1e-4f);

  pad->OnPointerUp(e);
  mapper->UpdateMe();
  EXPECT_TRUE(cam->isRetourAngleNormal);
  EXPECT_EQ(pad->status, kv::CtrlCenterPad::kIdle);
  EXPECT_EQ(pad->position, glm::vec2(0.0f));
}

// A previousY of 0 stands for no earlier reading. Without that rule the first update would measure
// from the screen corner and turn the view by 50 * 0.2 = 10 and 60 * 0.2 = 12 degrees. The status
// is set directly because OnPointerDown would go through the normal press.
TEST_F(InputClavierTest, DragWithNoPreviousHeightOnlyRecords) {
  Config::PlayerControl = PC::None;
  mapper->previousX = 0.0f;
  mapper->previousY = 0.0f;
  pad->status = kv::CtrlCenterPad::kDragging;
  pad->position = {50.0f, 60.0f};
  cam->rotateView = glm::vec3(0.0f);
  mapper->UpdateMe();
  EXPECT_EQ(cam->rotateView, glm::vec3(0.0f));
  EXPECT_EQ(mapper->previousX, 50.0f);
  EXPECT_EQ(mapper->previousY, 60.0f);
}

// No UpdateMe runs here: the handlers act on the controlled vehicle at once. The brake button
// means Nos in a car and Brakes in an airplane, and it sends nothing to a boat.
TEST_F(InputClavierTest, ButtonHandlersGoToTheControlledKind) {
  Config::PlayerControl = PC::Car;
  mapper->OnClickBrake(true);
  EXPECT_EQ(car->Last("Nos"), 1.0f);
  EXPECT_EQ(plane->Count("Brakes"), 0);
  mapper->OnClickGears(true);
  EXPECT_EQ(plane->Count("Gear"), 0) << "gears only for an airplane";
  Config::PlayerControl = PC::Airplane;
  mapper->OnClickBrake(true);
  mapper->OnClickGears(false);
  EXPECT_EQ(plane->Last("Brakes"), 1.0f);
  EXPECT_EQ(plane->Last("Gear"), 0.0f);
  Config::PlayerControl = PC::Boat;
  mapper->OnClickBrake(true);
  EXPECT_EQ(boat->count.size(), 0u);
}

}  // namespace
