// Input routing: the step gate (what reaches the vehicle or the officer at
// each game step, and which input starts play), the response curves and the
// per-kind value rules.
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "game/core/Config.h"
#include "game/core/MissionLinks.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/player/ControlSettings.h"
#include "game/player/CtrlThrottle.h"
#include "game/player/PlayerMove.h"
#include "tests/game/player/PlayerMoveTestDoubles.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::Config;
using PC = kv::Config::PlayerControlEnum;

class PlayerMoveTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    // The hub's vehicles are set before StartMe runs, because starting already sends the car its
    // brake. Each vehicle is also kept in the fixture, so a test can clear the hub's pointer and
    // still read what the recorder received.
    hub = Make("Control")->AddComponent<kv::ControlManager>();
    settings = Make("Settings")->AddComponent<kv::ControlSettings>();
    move = Make("Input")->AddComponent<kv::PlayerMove>();
    officer = Make("Officer")->AddComponent<kv::Character>();
    cam = Make("Camera")->AddComponent<kv::CameraMove>();
    cam->minAngle = glm::vec2(-90.0f, 90.0f);
    hub->MyCar = car = kt::MakeVehicle("Car", 100);
    hub->MyBoat = boat = kt::MakeVehicle("Boat", 300);
    hub->MyAircraft = plane = kt::MakeVehicle("Plane", 0);
    hub->MyHeli = heli = kt::MakeVehicle("Heli", 200);
    throttle = Make("Throttle")->AddComponent<kv::CtrlThrottle>();
    hub->ctrlThrottle = throttle;
    move->StartMe();
  }

  kv::ControlManager* hub = nullptr;
  kv::ControlSettings* settings = nullptr;
  kv::PlayerMove* move = nullptr;
  kv::Character* officer = nullptr;
  kv::CameraMove* cam = nullptr;
  kt::RecordingVehicle *car = nullptr, *boat = nullptr, *plane = nullptr, *heli = nullptr;
  kv::CtrlThrottle* throttle = nullptr;
};

// One input of the router: how to send it and what it should reach.
struct Input {
  const char* name;
  // One float serves for every kind of input. Lambdas that drive a bool method turn it into
  // pressed (non-zero) or released (zero).
  void (*send)(kv::PlayerMove&, float);
  // The recording vehicle it reaches (none: the officer) and the op recorded there.
  int target;  // 0 car, 1 boat, 2 airplane, 3 helicopter, 4 officer
  // For a vehicle this is the key under which RecordingVehicle counts the call; for the officer it
  // is the name of the field that the gate test reads back.
  const char* op;
};

const Input kInputs[] = {
    {"CAR_Forward", [](kv::PlayerMove& m, float v) { m.CAR_Forward(v); }, 0, "Motor"},
    {"CAR_Turn", [](kv::PlayerMove& m, float v) { m.CAR_Turn(v); }, 0, "Steer"},
    {"CAR_Breaks", [](kv::PlayerMove& m, float v) { m.CAR_Breaks(v != 0.0f); }, 0, "Nos"},
    {"BOAT_Forward", [](kv::PlayerMove& m, float v) { m.BOAT_Forward(v); }, 1, "Motor"},
    {"BOAT_Turn", [](kv::PlayerMove& m, float v) { m.BOAT_Turn(v); }, 1, "Steer"},
    {"AIRPLANE_Pitch", [](kv::PlayerMove& m, float v) { m.AIRPLANE_Pitch(v); }, 2, "Pitch"},
    {"AIRPLANE_Roll", [](kv::PlayerMove& m, float v) { m.AIRPLANE_Roll(v); }, 2, "Roll"},
    {"AIRPLANE_Thrust", [](kv::PlayerMove& m, float v) { m.AIRPLANE_Thrust(v); }, 2, "Thrust"},
    {"AIRPLANE_Gears", [](kv::PlayerMove& m, float v) { m.AIRPLANE_Gears(v != 0.0f); }, 2, "Gear"},
    {"AIRPLANE_Breaks", [](kv::PlayerMove& m, float v) { m.AIRPLANE_Breaks(v != 0.0f); }, 2, "Brakes"},
    {"AIRPLANE_Action", [](kv::PlayerMove& m, float v) { m.AIRPLANE_Action(v != 0.0f); }, 2, "Action"},
    {"HELICOPTER_Turn", [](kv::PlayerMove& m, float v) { m.HELICOPTER_Turn(v); }, 3, "Turn"},
    {"HELICOPTER_Forward", [](kv::PlayerMove& m, float v) { m.HELICOPTER_Forward(v); }, 3, "Forward"},
    {"HELICOPTER_Strafe", [](kv::PlayerMove& m, float v) { m.HELICOPTER_Strafe(v); }, 3, "Strafe"},
    {"HELICOPTER_Thrust", [](kv::PlayerMove& m, float v) { m.HELICOPTER_Thrust(v); }, 3, "Altitude"},
    {"HELICOPTER_Action", [](kv::PlayerMove& m, float v) { m.HELICOPTER_Action(v != 0.0f); }, 3, "Action"},
    {"CHAR_Forward", [](kv::PlayerMove& m, float v) { m.CHAR_Forward(v); }, 4, "inputAxeY"},
    {"CHAR_Turn", [](kv::PlayerMove& m, float v) { m.CHAR_Turn(v); }, 4, "inputAxeX"},
};

const Input& Find(const std::string& name) {
  // Names are matched exactly, and one that is not in the table yields the first row, CAR_Forward.
  // A new gate case therefore needs a name spelt as in kInputs.
  for (const Input& i : kInputs)
    if (name == i.name) return i;
  return kInputs[0];
}

// Buttons act at any step; every other input is an axis.
bool IsButton(const std::string& name) {
  // CAR_Breaks is left out although it takes a bool: at the steps other than 1 and 5 nitro is
  // expected to be held back like an axis, while these four still act.
  return name == "AIRPLANE_Gears" || name == "AIRPLANE_Breaks" || name == "AIRPLANE_Action" ||
         name == "HELICOPTER_Action";
}

struct GateCase {
  // The step set just before the input is sent; stepAfter is what must be left afterwards, 1 when
  // the input started play from step 5.
  int step;
  const char* input;
  float value;
  bool forwarded;
  int stepAfter;
};

TEST_F(PlayerMoveTest, StepGateDecidesWhatActsAndWhatStartsPlay) {
  // The written rows cover steps 1 and 5. The loops after them add 9 steps times 18 inputs, 162
  // rows, in which the four buttons must get through and the step must not change.
  std::vector<GateCase> cases = {
      // Step 1: everything acts, the step stays.
      {1, "CAR_Forward", 0.5f, true, 1},
      {1, "CAR_Turn", 0.5f, true, 1},
      {1, "CAR_Breaks", 1.0f, true, 1},
      {1, "BOAT_Forward", 0.5f, true, 1},
      {1, "BOAT_Turn", -0.5f, true, 1},
      {1, "AIRPLANE_Pitch", 0.5f, true, 1},
      {1, "AIRPLANE_Roll", 0.5f, true, 1},
      {1, "AIRPLANE_Thrust", 0.5f, true, 1},
      {1, "HELICOPTER_Turn", 0.5f, true, 1},
      {1, "HELICOPTER_Forward", 0.5f, true, 1},
      {1, "HELICOPTER_Strafe", 0.5f, true, 1},
      {1, "HELICOPTER_Thrust", 0.5f, true, 1},
      {1, "CHAR_Forward", 0.5f, true, 1},
      {1, "CHAR_Turn", 0.5f, true, 1},
      {1, "AIRPLANE_Gears", 1.0f, true, 1},
      // Step 5: the first non-zero axis starts play and is dropped...
      {5, "CAR_Forward", 0.5f, false, 1},
      {5, "BOAT_Forward", -0.5f, false, 1},
      {5, "AIRPLANE_Pitch", 0.5f, false, 1},
      {5, "AIRPLANE_Roll", -0.5f, false, 1},
      {5, "AIRPLANE_Thrust", 0.5f, false, 1},
      {5, "HELICOPTER_Turn", 0.5f, false, 1},
      {5, "HELICOPTER_Forward", 0.5f, false, 1},
      {5, "HELICOPTER_Strafe", 0.5f, false, 1},
      {5, "HELICOPTER_Thrust", 0.5f, false, 1},
      {5, "CHAR_Forward", 0.5f, false, 1},
      {5, "CHAR_Turn", -0.5f, false, 1},
      // ... car and boat steering never start it, nitro starts it and acts...
      {5, "CAR_Turn", 1.0f, false, 5},
      {5, "BOAT_Turn", 1.0f, false, 5},
      {5, "CAR_Breaks", 1.0f, true, 1},
      // ... a zero value starts nothing, buttons act without starting play.
      {5, "CAR_Forward", 0.0f, false, 5},
      {5, "AIRPLANE_Pitch", 0.0f, false, 5},
      {5, "CHAR_Forward", 0.0f, false, 5},
      {5, "AIRPLANE_Gears", 1.0f, true, 5},
      {5, "AIRPLANE_Breaks", 1.0f, true, 5},
      {5, "AIRPLANE_Action", 1.0f, true, 5},
      {5, "HELICOPTER_Action", 1.0f, true, 5},
  };
  // Every other step: no axis reaches anything, buttons still act.
  for (int step : {0, 3, 4, 6, 8, 9, 12, 33, 44})
    for (const Input& i : kInputs) cases.push_back({step, i.name, 1.0f, IsButton(i.name), step});

  // Indexed by Input::target, so the order has to stay car, boat, airplane, helicopter; target 4,
  // the officer, has no entry and is handled apart.
  kt::RecordingVehicle* vehicles[] = {car, boat, plane, heli};
  for (const GateCase& c : cases) {
    const Input& in = Find(c.input);
    for (kt::RecordingVehicle* v : vehicles) v->Clear();
    // The officer records no calls, so a marker stands in for "not written": the rows send values
    // between -1 and 1, and an axis that still reads -7 was not touched.
    officer->inputAxeX = officer->inputAxeY = -7.0f;
    // Nitro reacts to a change of this flag. If it stayed true after one CAR_Breaks row, the next
    // press would count as a repeat and record nothing.
    move->isUsingNos = false;
    // Set again for each row, since an input that starts play leaves the step at 1.
    Config::Step = c.step;
    in.send(*move, c.value);
    bool reached;
    if (in.target == 4)
      reached = (std::string(in.op) == "inputAxeY" ? officer->inputAxeY : officer->inputAxeX) != -7.0f;
    else
      reached = vehicles[in.target]->Count(in.op) > 0;
    EXPECT_EQ(reached, c.forwarded) << c.input << " at step " << c.step << " value " << c.value;
    EXPECT_EQ(Config::Step, c.stepAfter) << c.input << " at step " << c.step << " value " << c.value;
  }
}

TEST_F(PlayerMoveTest, FirstThrottleReleasesTheBrakeAndTheCarMovesNextFrame) {
  EXPECT_EQ(car->Last("Break"), 1.0f) << "start engages the brake";
  Config::Step = 5;
  // The brake recorded at start is wiped, so the 0 read below can come only from CAR_Forward. Had
  // no call arrived, Last would give -999.
  car->Clear();
  // At step 5 this call is used up by starting play: it lets go of the brake and moves the step to
  // 1, but its throttle is dropped. The same call repeated at step 1 reaches the motor.
  move->CAR_Forward(1.0f);
  EXPECT_EQ(car->Last("Break"), 0.0f);
  EXPECT_EQ(car->Count("Motor"), 0);
  move->CAR_Forward(1.0f);
  EXPECT_EQ(car->Last("Motor"), 1.0f);
}

// Only the sign of the throttle counts: 0.3 drives at 1 and -0.2 at -1. Nitro fills in for a zero
// throttle, giving 1, but does not override reverse, so -0.5 with nitro still gives -1.
TEST_F(PlayerMoveTest, CarThrottleIsFullOrNothingAndNitroDrivesForward) {
  Config::Step = 1;
  struct Case {
    float force;
    bool nos;
    float motor;
  } cases[] = {
      {0.3f, false, 1.0f}, {-0.2f, false, -1.0f}, {0.0f, false, 0.0f}, {0.0f, true, 1.0f}, {-0.5f, true, -1.0f}};
  for (const Case& c : cases) {
    // The flag is set directly because CAR_Breaks would send a motor command of its own and blur
    // what CAR_Forward does.
    move->isUsingNos = c.nos;
    move->CAR_Forward(c.force);
    EXPECT_EQ(car->Last("Motor"), c.motor) << c.force << " nos " << c.nos;
  }
}

TEST_F(PlayerMoveTest, NitroPressedTwiceActsOnceAndReleaseSendsNoMotor) {
  Config::Step = 1;
  car->Clear();
  move->CAR_Breaks(true);
  // The second press finds isUsingNos already set and sends nothing, which leaves one Nos and one
  // Motor call.
  move->CAR_Breaks(true);
  EXPECT_EQ(car->Count("Nos"), 1);
  EXPECT_EQ(car->Count("Motor"), 1);
  EXPECT_EQ(car->Last("Motor"), 1.0f);
  move->CAR_Breaks(false);
  // The release adds a second Nos call with value 0, while the Motor count stays at 1: letting go
  // of nitro does not touch the throttle.
  EXPECT_EQ(car->Count("Nos"), 2);
  EXPECT_EQ(car->Last("Nos"), 0.0f);
  EXPECT_EQ(car->Count("Motor"), 1);
}

TEST_F(PlayerMoveTest, ReleasingNitroWhileWaitingToStartStillLetsGo) {
  Config::Step = 1;
  move->CAR_Breaks(true);
  Config::Step = 5;  // a respawn while the button is held
  // A press at step 5 would start play, but a release must not. It still has to reach the car, or
  // nitro would stay on after the respawn.
  move->CAR_Breaks(false);
  EXPECT_EQ(car->Last("Nos"), 0.0f);
  EXPECT_FALSE(move->isUsingNos);
  EXPECT_EQ(Config::Step, 5);
}

TEST_F(PlayerMoveTest, SteeringFollowsThePadMode) {
  // Distinct curves show which one was used.
  settings->TURN_CURVE_WHEEL = ke::AnimationCurve::Linear(0, 0, 1, 0.5f);
  // Halving and quartering keep the modes apart: an input of 0.8 gives 0.4 on the wheel curve, 0.2
  // on the tilt curve and 0.56 for the car on buttons.
  settings->TURN_CURVE_TILT = ke::AnimationCurve::Linear(0, 0, 1, 0.25f);
  Config::Step = 1;
  struct Case {
    int padMode;
    float force;
    float carSteer;
    float boatSteer;
  } cases[] = {
      {1, 0.8f, 0.56f, 0.8f},    // buttons: the car at 70 %, the boat unscaled
      {2, -0.8f, -0.4f, -0.4f},  // wheel curve, sign kept
      {0, 0.8f, 0.2f, 0.2f},     // tilt curve
      {7, 0.8f, 0.56f, 0.8f},    // a stored mode outside 0..2 steers as buttons
      {-1, -0.5f, -0.35f, -0.5f},
  };
  for (const Case& c : cases) {
    Config::PadMode = c.padMode;
    // Both vehicles get the same input in the same mode, which shows that the 70 % factor belongs
    // to the car's button steering alone.
    move->CAR_Turn(c.force);
    move->BOAT_Turn(c.force);
    EXPECT_NEAR(car->Last("Steer"), c.carSteer, 1e-5f) << "pad mode " << c.padMode;
    EXPECT_NEAR(boat->Last("Steer"), c.boatSteer, 1e-5f) << "pad mode " << c.padMode;
  }
}

TEST_F(PlayerMoveTest, CurvesAreEvaluatedAtTheMagnitudeWithTheSignPutBack) {
  settings->AIRPLANE_PITCH_INPUT = ke::AnimationCurve::Linear(0, 0, 1, 0.5f);
  // This curve starts at 0.1 instead of 0, so the sign given to a zero input becomes visible: roll
  // 0 must come out as +0.1.
  settings->AIRPLANE_ROLL_INPUT = ke::AnimationCurve::Linear(0, 0.1f, 1, 1.1f);
  settings->AIRPLANE_THRUST_INPUT = ke::AnimationCurve::Linear(0, 0, 1, 0.5f);
  settings->HELICOPTER_TURN = ke::AnimationCurve::Linear(0, 0, 1, 2.0f);
  settings->TURN_ATTENUATION = ke::AnimationCurve::Linear(0, 0, 1, 0.5f);
  Config::Step = 1;
  move->AIRPLANE_Pitch(-0.8f);
  EXPECT_NEAR(plane->Last("Pitch"), -0.4f, 1e-5f);
  move->AIRPLANE_Roll(0.0f);  // zero counts as positive
  EXPECT_NEAR(plane->Last("Roll"), 0.1f, 1e-5f);
  move->AIRPLANE_Roll(-3.0f);  // clamped before the curve
  EXPECT_NEAR(plane->Last("Roll"), -1.1f, 1e-5f);
  move->AIRPLANE_Thrust(0.6f);
  EXPECT_NEAR(plane->Last("Thrust"), 0.3f, 1e-5f);
  move->AIRPLANE_Thrust(-0.6f);  // reverse is passed raw
  EXPECT_NEAR(plane->Last("Thrust"), -0.6f, 1e-5f);
  // The magnitude 0.25 reads 0.5 on the curve that rises to 2, and the sign makes it -0.5.
  move->HELICOPTER_Turn(-0.25f);
  EXPECT_NEAR(heli->Last("Turn"), -0.5f, 1e-5f);
  // TURN_ATTENUATION shapes the officer's turning, 0.6 to 0.3 with the sign restored; walking
  // forward has no curve and passes -0.6 unchanged.
  move->CHAR_Turn(-0.6f);
  EXPECT_NEAR(officer->inputAxeX, -0.3f, 1e-5f);
  move->CHAR_Forward(-0.6f);
  EXPECT_NEAR(officer->inputAxeY, -0.6f, 1e-5f);
}

// Throttle in either direction lets go of the automatic hand brake, but 0.005 is too small to
// count, and with the engine off even 0.5 leaves the brake alone.
TEST_F(PlayerMoveTest, ThrottleReleasesTheAutoHandBrakeOnlyWithTheEngineOn) {
  Config::Step = 1;
  struct Case {
    bool engineOn;
    float force;
    bool released;
  } cases[] = {{true, 0.5f, true}, {true, -0.5f, true}, {true, 0.005f, false}, {false, 0.5f, false}};
  for (const Case& c : cases) {
    // Records are cleared per case because the check counts calls; a release left from the case
    // before would pass for one of this case.
    plane->Clear();
    plane->engineOn = c.engineOn;
    move->AIRPLANE_Thrust(c.force);
    EXPECT_EQ(plane->Count("AutoHandBrake") > 0, c.released) << c.force << " engine " << c.engineOn;
    if (c.released) {
      EXPECT_EQ(plane->Last("AutoHandBrake"), 0.0f);
    }
  }
}

TEST_F(PlayerMoveTest, AirplaneBrakesCutTheThrottle) {
  // A raised throttle lets both halves show: releasing the brakes leaves it at 0.6, pressing them
  // pulls it to 0.
  throttle->positionY = 0.6f;
  move->AIRPLANE_Breaks(false);
  EXPECT_EQ(throttle->positionY, 0.6f);
  move->AIRPLANE_Breaks(true);
  EXPECT_EQ(throttle->positionY, 0.0f);
  EXPECT_EQ(plane->Last("Brakes"), 1.0f);
}

TEST_F(PlayerMoveTest, CameraTurnsAndResetsOnlyWhileWaitingOrPlaying) {
  struct Case {
    int step;
    bool acts;
  } cases[] = {{1, true},  {5, true},  {3, false},  {4, false},  {6, false},
               {8, false}, {9, false}, {12, false}, {33, false}, {44, false}};
  for (const Case& c : cases) {
    Config::Step = c.step;
    cam->rotateView = glm::vec3(0.0f);
    // ResetView(false) clears this flag when it acts, so it starts out true. A flag still true
    // afterwards means the step held the call back, hence the negated check below.
    cam->isRetourAngleNormal = true;
    move->RotateView(-6.0f, 2.0f);
    move->ResetView(false);
    EXPECT_EQ(cam->rotateView.y, c.acts ? 2.0f : 0.0f) << "step " << c.step;
    EXPECT_EQ(cam->rotateView.x, c.acts ? -6.0f : 0.0f) << "step " << c.step;
    EXPECT_EQ(cam->isRetourAngleNormal, !c.acts) << "step " << c.step;
  }
}

TEST_F(PlayerMoveTest, NothingHappensWithoutTheVehicleOrOfficer) {
  // Only the hub's pointer is cleared; the fixture's `car` still records, so a call that reached
  // it by another way would be seen.
  hub->MyCar = nullptr;
  Config::MyCharacter = nullptr;
  Config::Step = 5;
  move->CAR_Forward(1.0f);
  move->CAR_Breaks(true);
  move->CHAR_Forward(1.0f);
  // Each of the three inputs would normally start play from step 5. With no one to receive them
  // they must leave the step alone.
  EXPECT_EQ(Config::Step, 5);
  EXPECT_EQ(car->Count("Motor"), 0);
}

}  // namespace
