// On-screen buttons: taps against owner mirroring, the viewpoint cycle, and
// what a change of control does to the gear, viewpoint and engine buttons.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "game/player/CtrlButton.h"
#include "game/player/CtrlButtonCamera.h"
#include "game/player/CtrlButtonPush.h"
#include "game/player/ConfirmClickButton.h"
#include "game/player/LongClickButton.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/vehicles/AircraftPhysics.h"
#include "tests/game/player/ControlManagerFixture.h"

namespace {

// Holds what one button shows to the outside. The pointers refer to parts of the scene object, and
// raised collects the OnClick values in order, so a test compares the whole sequence and not just
// the last value.
struct ButtonRig {
  ke::GameObject* go = nullptr;
  ke::AudioSource* audio = nullptr;
  ke::Image* image = nullptr;
  std::vector<bool> raised;
};

// Puts the image and the audio source on the object before the button, so both are there when the
// button is added. The two clips carry different names, which is how a test tells which of them
// was played.
template <class B>
B* MakeButton(ButtonRig& rig, const std::string& name) {
  rig.go = ke::GameObject::Create(name);
  rig.image = rig.go->AddComponent<ke::Image>();
  rig.audio = rig.go->AddComponent<ke::AudioSource>();
  // Keeps playCount to the sounds the button itself starts, since the tests compare it with zero
  // or with an exact number.
  rig.audio->playOnAwake = false;
  B* b = rig.go->AddComponent<B>();
  b->textureOn = "on";
  b->textureOff = "off";
  b->audioOn = ke::AudioClip::CreateTone("click-on", 880, 0.1f);
  b->audioOff = ke::AudioClip::CreateTone("click-off", 440, 0.1f);
  // The listener keeps a reference to rig, so the rig must stay in place for as long as the button
  // can still raise.
  b->OnClick.AddListener([&rig](bool on) { rig.raised.push_back(on); });
  return b;
}

class CtrlButtonTest : public kt::GameTest {};

// A tap enters through OnPointerDown and is both heard and raised. SetState with true as its
// second argument changes the value and the picture in silence. CannotSwitchOn holds back just the
// tap that would switch on: a locked button that is on can be tapped off, and its owner can still
// switch it on.
TEST_F(CtrlButtonTest, TapsFlipAndRaiseOwnerChangesOnlyShow) {
  struct Case {
    const char* name;
    bool cannotSwitchOn, startOn;
    bool tap;         // a tap, else the owner's SetState(ownerState, true)
    // Read only when tap is false; the tap rows leave it at false.
    bool ownerState;
    bool onOff;
    std::vector<bool> raised;
    const char* clip;  // played clip, nullptr for silence
  } cases[] = {
      {"tap off->on", false, false, true, false, true, {true}, "click-on"},
      {"tap on->off", false, true, true, false, false, {false}, "click-off"},
      {"locked: tap while off does nothing", true, false, true, false, false, {}, nullptr},
      {"locked: tap while on switches off", true, true, true, false, false, {false}, "click-off"},
      {"locked: the owner can switch on", true, false, false, true, true, {}, nullptr},
      {"owner switches off", false, true, false, false, false, {}, nullptr},
  };
  for (const Case& c : cases) {
    ButtonRig rig;
    auto* b = MakeButton<kv::CtrlButton>(rig, c.name);
    b->CannotSwitchOn = c.cannotSwitchOn;
    b->onOff = c.startOn;
    // Matches neither texture, so a refused tap, which must not redraw, can be told from one that
    // draws the "off" picture.
    rig.image->sprite = "untouched";
    if (c.tap)
      b->OnPointerDown(ke::PointerEventData{});
    else
      b->SetState(c.ownerState, true);
    EXPECT_EQ(b->onOff, c.onOff) << c.name;
    EXPECT_EQ(rig.raised, c.raised) << c.name;
    EXPECT_EQ(rig.audio->playCount() > 0, c.clip != nullptr) << c.name;
    if (c.clip) {
      EXPECT_EQ(rig.audio->clip->name, c.clip) << c.name;
    }
    // False for one row alone: locked, tapped and starting off. The locked row that starts on
    // counts as a change, and its final onOff of false then asks for "off".
    const bool changed = !(c.cannotSwitchOn && c.tap && !c.startOn);
    EXPECT_EQ(rig.image->sprite, changed ? (c.onOff ? "on" : "off") : "untouched") << c.name;
  }
}

TEST_F(CtrlButtonTest, DisabledLookKeepsTheState) {
  ButtonRig rig;
  auto* b = MakeButton<kv::CtrlButton>(rig, "Gears");
  b->textureDesactivate = "gears-off";
  b->onOff = true;
  // Swaps the picture and nothing more: the button must still know it was on, and listeners must
  // not take the new look for a click.
  b->SetDesactivateState();
  EXPECT_EQ(rig.image->sprite, "gears-off");
  EXPECT_TRUE(b->onOff);
  EXPECT_TRUE(rig.raised.empty());
}

// Unlike the plain button, this one raises on SetState(true, true) and on Reset as well, so code
// that changes it from outside must expect its listeners to run. Those two paths stay silent; only
// press and release play a clip.
TEST_F(CtrlButtonTest, PushButtonIsOnWhileHeldAndAlwaysRaises) {
  struct Case {
    const char* name;
    bool bothClips;
    int action;  // 0 hold and release, 1 Reset, 2 owner SetState(true, true)
    std::vector<bool> raised;
    int plays;
  } cases[] = {
      {"held then released", true, 0, {true, false}, 2},
      {"one clip missing: silent but raising", false, 0, {true, false}, 0},
      {"reset by code raises", true, 1, {false}, 0},
      {"owner change raises", true, 2, {true}, 0},
  };
  for (const Case& c : cases) {
    ButtonRig rig;
    auto* b = MakeButton<kv::CtrlButtonPush>(rig, c.name);
    // Only the off clip is taken away, yet the row expects no sound on the press either: the
    // button needs both clips before it plays one.
    if (!c.bothClips) b->audioOff = nullptr;
    if (c.action == 0) {
      b->OnPointerDown(ke::PointerEventData{});
      EXPECT_TRUE(b->onOff) << c.name;
      EXPECT_EQ(rig.image->sprite, "on") << c.name;
      b->OnPointerUp(ke::PointerEventData{});
    } else if (c.action == 1) {
      // Written straight to the field, which raises nothing, so the single false in raised can
      // come only from Reset.
      b->onOff = true;
      b->Reset();
    } else {
      b->SetState(true, true);
    }
    EXPECT_EQ(rig.raised, c.raised) << c.name;
    EXPECT_EQ(int(rig.audio->playCount()), c.plays) << c.name;
  }
}

// The viewpoint button reads the controlled vehicle's viewpoints through the hub.
class CtrlButtonCameraTest : public kt::GameTest {
 protected:
  void SetUp() override {
    kt::GameTest::SetUp();
    hub = Make("Control")->AddComponent<kv::ControlManager>();
    vehicle = kt::MakeVehicle("Plane", 0);
    // Three viewpoints make 0, 1 and 2 the valid states.
    for (int i = 0; i < 3; ++i) vehicle->CameraPostions.push_back(Make("View" + std::to_string(i))->transform);
    hub->MyVehicle = vehicle;
    go = Make("CameraBT");
    image = go->AddComponent<ke::Image>();
    audio = go->AddComponent<ke::AudioSource>();
    audio->playOnAwake = false;
    audio->clip = ke::AudioClip::CreateTone("camera-click", 660, 0.1f);
    button = go->AddComponent<kv::CtrlButtonCamera>();
    // One picture more than the vehicle has viewpoints. A cycle that counted pictures would show
    // "view3" on the third tap; the tests expect a return to "view0", so the vehicle's list sets
    // the limit.
    button->textureState = {"view0", "view1", "view2", "view3"};
    button->OnClick.AddListener([this](int s) { raised.push_back(s); });
  }
  kv::ControlManager* hub = nullptr;
  kt::RecordingVehicle* vehicle = nullptr;
  ke::GameObject* go = nullptr;
  ke::Image* image = nullptr;
  ke::AudioSource* audio = nullptr;
  kv::CtrlButtonCamera* button = nullptr;
  std::vector<int> raised;
};

// State starts at 0 and each tap moves on before it raises and draws, so the first tap gives 1.
// The third would give 3, which is past the last viewpoint and becomes 0.
TEST_F(CtrlButtonCameraTest, TapsCycleThroughTheVehiclesViewpoints) {
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    button->OnPointerDown(ke::PointerEventData{});
    shown.push_back(image->sprite);
  }
  EXPECT_EQ(raised, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(shown, (std::vector<std::string>{"view1", "view2", "view0", "view1"}));
  EXPECT_EQ(audio->playCount(), 4u);
}

TEST_F(CtrlButtonCameraTest, InitShowsTheFirstViewSilentlyAndOutOfRangeWraps) {
  // Starts away from the first view, so that the silent SetState has something to change.
  button->State = 2;
  button->SetState(0, true);
  EXPECT_EQ(button->State, 0);
  EXPECT_EQ(image->sprite, "view0");
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(audio->playCount(), 0u);
  // Anything out of range goes to the first view, with neither a remainder nor a clamp: 7 would
  // give 1 as a remainder of 3 and 2 when clamped, but 0 is expected.
  for (int bad : {3, 7, -1}) {
    button->SetState(bad, true);
    EXPECT_EQ(button->State, 0) << bad;
  }
  hub->MyVehicle = nullptr;  // on foot there is only the first view
  button->SetState(1, false);
  EXPECT_EQ(button->State, 0);
  // The one event comes from the last call, whose second argument is false, and it carries the
  // corrected 0, not the 1 that was asked for. The silent calls in the loop added nothing.
  EXPECT_EQ(raised, (std::vector<int>{0}));
}

// A change of control mirrors the gear, resets the viewpoints and switches the
// helicopter's engine button off, all without raising their events.
class CtrlButtonSwitchTest : public kt::ControlManagerTest {
 protected:
  // The base set-up has to run first, because it provides the hub and the ctrlGears object used
  // here. The engine and camera objects are made in this class and hung on the hub before any
  // change of control.
  void SetUp() override {
    kt::ControlManagerTest::SetUp();
    gears = AddButton<kv::CtrlButton>(hub->ctrlGears.get());
    gears->textureDesactivate = "gears-disabled";
    hub->ctrlEngineHeli = Make("EngineHeli");
    engine = AddButton<kv::CtrlButton>(hub->ctrlEngineHeli.get());
    hub->myCtrlCamera = Make("CameraBT");
    camera = AddButton<kv::CtrlButtonCamera>(hub->myCtrlCamera.get());
    hub->myCtrlCameraHeli = Make("CameraBTHeli");
    cameraHeli = AddButton<kv::CtrlButtonCamera>(hub->myCtrlCameraHeli.get());
    for (kv::CtrlButtonCamera* c : {camera, cameraHeli}) {
      c->textureState = {"v0", "v1", "v2"};
      // Moved off the first view, so that a reset to 0 can be seen.
      c->State = 2;
    }
    // All four buttons share one counter, so a single check for zero covers them together.
    gears->OnClick.AddListener([this](bool) { ++events; });
    engine->OnClick.AddListener([this](bool) { ++events; });
    camera->OnClick.AddListener([this](int) { ++events; });
    cameraHeli->OnClick.AddListener([this](int) { ++events; });
  }
  // Adds the image before the button. The on and off pictures are for the plain button; the camera
  // buttons get their textureState list in SetUp.
  template <class B>
  B* AddButton(ke::GameObject* go) {
    go->AddComponent<ke::Image>();
    B* b = go->AddComponent<B>();
    if constexpr (std::is_same_v<B, kv::CtrlButton>) {
      b->textureOn = "on";
      b->textureOff = "off";
    }
    return b;
  }
  // The model is an inactive child of the holder when the physics component is added, and the gear
  // flags are written before anything can activate it. The caller gets the component on the child,
  // not the holder.
  kv::AircraftPhysics* MakeAirplane(bool animatedGear, bool gearDown) {
    ke::GameObject* holder = Make("Plane");
    ke::GameObject* model = Make("PlaneModel");
    model->transform->SetParent(holder->transform, false);
    model->SetActive(false);
    auto* plane = model->AddComponent<kv::AircraftPhysics>();
    plane->hasAnimGear = animatedGear;
    plane->GearON = gearDown;
    return plane;
  }
  static std::string Sprite(ke::Component* c) { return c->gameObject->GetComponent<ke::Image>()->sprite; }

  kv::CtrlButton* gears = nullptr;
  kv::CtrlButton* engine = nullptr;
  kv::CtrlButtonCamera* camera = nullptr;
  kv::CtrlButtonCamera* cameraHeli = nullptr;
  int events = 0;
};

TEST_F(CtrlButtonSwitchTest, AirplaneGearButtonFollowsTheModel) {
  struct Case {
    const char* name;
    bool animated, down;
    bool enabled;
    const char* sprite;
  } cases[] = {
      {"animated gear down", true, true, true, "on"},
      {"animated gear up", true, false, true, "off"},
      {"fixed gear", false, true, false, "gears-disabled"},
  };
  for (const Case& c : cases) {
    // Starts opposite to the model's gear, so a button that is merely left alone fails the
    // animated rows.
    gears->onOff = !c.down;
    hub->ChangeControl(PC::Airplane, true, MakeAirplane(c.animated, c.down));
    EXPECT_EQ(gears->enabled(), c.enabled) << c.name;
    EXPECT_EQ(Sprite(gears), c.sprite) << c.name;
    // For a fixed gear only the disabled look matters; the stored value is not checked.
    if (c.animated) {
      EXPECT_EQ(gears->onOff, c.down) << c.name;
    }
    EXPECT_EQ(camera->State, 0) << c.name;
    EXPECT_EQ(Sprite(camera), "v0") << c.name;
    // Puts the camera button back on its last view, so the next change of control has to reset it
    // again.
    camera->State = 2;
  }
  // Not an airplane model at all: the button cannot be used either.
  hub->ChangeControl(PC::Airplane, true, kt::MakeVehicle("Odd", 1));
  EXPECT_FALSE(gears->enabled());
  EXPECT_EQ(events, 0);
}

TEST_F(CtrlButtonSwitchTest, HelicopterEngineButtonStartsOffOnTheFirstView) {
  engine->onOff = true;
  hub->ChangeControl(PC::Helicopter, false, kt::MakeVehicle("Heli", 200));
  EXPECT_FALSE(engine->onOff);
  EXPECT_EQ(Sprite(engine), "off");
  EXPECT_EQ(cameraHeli->State, 0);
  EXPECT_EQ(Sprite(cameraHeli), "v0");
  EXPECT_EQ(camera->State, 2);  // the airplane's button is left alone
  EXPECT_EQ(events, 0);
}

// Hold-to-confirm: game time fills the gauge; only a long enough hold fires.
TEST_F(CtrlButtonTest, LongClickFiresOnlyAfterTheHoldTime) {
  // The gauge fills at one per second of game time: 33 frames of 0.03 s give 0.99, just short,
  // while 34 give 1.02, which is capped at 1 and fires. With a time scale of 0, 100 frames add
  // nothing.
  struct Case {
    const char* name;
    int frames;  // of 0.03 s, held
    float timeScale;
    int fired;
    float fillBeforeRelease;
  } cases[] = {
      {"released after 0.99 s", 33, 1.0f, 0, 0.99f},
      {"released after 1.02 s", 34, 1.0f, 1, 1.0f},
      {"held while paused", 100, 0.0f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    ke::GameObject* go = Make(c.name);
    ke::GameObject* gauge = Make("Gauge");
    auto* fill = gauge->AddComponent<ke::Image>();
    auto* b = go->AddComponent<kv::LongClickButton>();
    b->fillGo = gauge;
    b->fillImage = fill;
    // Brings the gauge to its hidden, empty start now that its references are set; the next check
    // depends on this.
    b->Reset();
    int fired = 0;
    b->onLongClick.AddListener([&] { ++fired; });
    EXPECT_FALSE(gauge->activeSelf()) << c.name;
    ke::Time::timeScale = c.timeScale;
    b->OnPointerDown(ke::PointerEventData{});
    EXPECT_TRUE(gauge->activeSelf()) << c.name;
    Step(c.frames, 0.03f);
    // Has to be read before the release, which empties the gauge, turns it red again and hides it.
    EXPECT_NEAR(fill->fillAmount, c.fillBeforeRelease, 1e-4f) << c.name;
    EXPECT_EQ(fill->color == b->green, c.fired == 1) << c.name;
    b->OnPointerUp(ke::PointerEventData{});
    // The time scale is shared by the whole program, so it goes back to 1 before the next case.
    ke::Time::timeScale = 1.0f;
    EXPECT_EQ(fired, c.fired) << c.name;
    EXPECT_EQ(fill->fillAmount, 0.0f) << c.name;
    EXPECT_TRUE(fill->color == b->red) << c.name;
    EXPECT_FALSE(gauge->activeSelf()) << c.name;
  }
}

// Confirm-first: the box opens on click, "yes" fires, a tap elsewhere closes it.
TEST_F(CtrlButtonTest, ConfirmBoxClosesOnATapOutsideTheButtonAndTheBox) {
  auto* es = Make("EventSystem")->AddComponent<ke::EventSystem>();
  ke::GameObject* go = Make("Sell");
  auto* b = go->AddComponent<kv::ConfirmClickButton>();
  b->goBox = Make("Box");
  b->btYes = Make("Yes");
  b->btNo = Make("No");
  b->Reset();
  int fired = 0;
  b->onLongClick.AddListener([&] { ++fired; });
  EXPECT_FALSE(b->goBox->activeSelf());
  // The tap on "no" leaves the box open because only the selection is judged here: a tap on one of
  // the box's own buttons is not a tap outside. Closing is the work of OnNo, which is called by
  // itself further down.
  struct Case {
    const char* name;
    ke::GameObject* selected;
    bool stillOpen;
  } cases[] = {
      {"tap on the button", go, true},
      {"tap on yes", b->btYes.get(), true},
      {"tap on no", b->btNo.get(), true},
      {"tap on something else", Make("Elsewhere"), false},
      {"tap on nothing", nullptr, false},
  };
  for (const Case& c : cases) {
    b->OnClick();
    // Each row needs an open box to begin with, otherwise the "closed" rows would pass without
    // testing anything.
    ASSERT_TRUE(b->isClicking && b->goBox->activeSelf()) << c.name;
    // Stands in for a real hit on the screen: the selection is set by hand and the mouse press
    // that follows makes the button look at it.
    es->SetSelectedGameObject(c.selected);
    ke::Input::OnMouseButton(0, true);
    Step(1);
    ke::Input::OnMouseButton(0, false);
    Step(1);
    EXPECT_EQ(b->isClicking, c.stillOpen) << c.name;
    EXPECT_EQ(b->goBox->activeSelf(), c.stillOpen) << c.name;
    // Closes the box for the rows that left it open, so the next OnClick starts from the same
    // state.
    b->Reset();
  }
  b->OnClick();
  b->OnYes();
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(b->goBox->activeSelf()) << "the handler decides what follows";
  b->OnNo();
  EXPECT_FALSE(b->goBox->activeSelf());
  EXPECT_EQ(fired, 1);
}

}  // namespace
