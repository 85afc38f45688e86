/*
 * Builds a small scene around the control hub for tests that hand control from one kind to
 * another. Plain objects serve as canvases and buttons, since the tests look only at whether they
 * are active. SetUp fills the hub's fields before the first step, in which the hub starts, and
 * only then switches to the officer. Tests read the outcome through Slot, ExpectSet and the raw
 * pointers kept here, which do not own their objects.
 */
#pragma once
// The control hub in a small play scene: the hub with its input mapper,
// router and tilt reader, the five control sets and the steering widgets,
// the camera and the officer, after the first switch to the officer.
#include <map>

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/Config.h"
#include "game/core/MissionLinks.h"
#include "game/core/MissionOne.h"
#include "game/missions/OnePoliceMission.h"
#include "game/missions/PoliceMissionManager.h"
#include "game/player/CameraMove.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/player/ControlSettings.h"
#include "game/player/CtrlCenterPad.h"
#include "game/player/CtrlPadCarX.h"
#include "game/player/CtrlPadCarY.h"
#include "game/player/CtrlPadXY.h"
#include "game/player/CtrlSteerWheel.h"
#include "game/player/InputClavier.h"
#include "game/player/InputGyro.h"
#include "game/player/MyControl.h"
#include "game/player/PlayerMove.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehicleOneCar.h"
#include "tests/game/player/PlayerMoveTestDoubles.h"
#include "tests/support/GameFixture.h"

namespace kt {

class ControlManagerTest : public GameTest {
 protected:
  using PC = kv::Config::PlayerControlEnum;

  void SetUp() override {
    GameTest::SetUp();
    ke::GameObject* control = Make("Control");
    // The hub and its helpers share one object. No helper is assigned to the hub here, yet
    // inClavier is set once the hub has started.
    hub = control->AddComponent<kv::ControlManager>();
    control->AddComponent<kv::PlayerMove>();
    gyro = control->AddComponent<kv::InputGyro>();
    control->AddComponent<kv::InputClavier>();
    hub->CanvasAllControl = all = Make("CanvasAll");
    // Each canvas is stored twice, in the hub's field and under its kind in the map, so ExpectSet
    // can check the whole group in one loop.
    hub->CanvasCarControl = sets[PC::Car] = Make("CanvasCar");
    hub->CanvasCharacterControl = sets[PC::Character] = Make("CanvasCharacter");
    hub->CanvasAirplaneControl = sets[PC::Airplane] = Make("CanvasAirplane");
    hub->CanvasHeliControl = sets[PC::Helicopter] = Make("CanvasHeli");
    hub->CanvasBoatControl = sets[PC::Boat] = Make("CanvasBoat");
    hub->ctrlGears = Make("Gears");
    hub->goActionAircraft = Make("ActionAircraft");
    hub->goCameraBTHeli = Make("CameraHeli");
    hub->goActionHeli = Make("ActionHeli");
    hub->goActionHeliFire = Make("ActionHeliFire");
    hub->goActionHeliDockerBT = Make("Docker");
    hub->goActionHeliWaterBT = Make("Water");
    hub->goNosButton = Make("Nos");
    hub->ctrlPitchRoll = Make("PitchRoll")->AddComponent<kv::CtrlPadXY>();
    hub->ctrlTurnHeli = Make("TurnHeli")->AddComponent<kv::CtrlPadXY>();
    hub->ctrlTurnBTCar = Make("TurnCar")->AddComponent<kv::CtrlPadCarX>();
    hub->ctrlTurnWheelCar = Make("Wheel")->AddComponent<kv::CtrlSteerWheel>();
    cam = Make("Camera")->AddComponent<kv::CameraMove>();
    officer = Make("Officer")->AddComponent<kv::Character>();
    Step(1);  // the hub's start
    // The flag forces the full switch, which would be skipped if the officer already counted as
    // the one in control.
    hub->ChangeControl(PC::Character, true, nullptr);
    // Long enough for the officer's controls to come back after the switch, so each test begins
    // with them shown.
    Simulate(0.5f);
  }
  // Returns the hub's own reference, so it reflects later changes. Pass vehicle kinds only:
  // Character would fall through to the boat.
  ke::Ref<kv::VehiclePhysics>& Slot(PC kind) {
    switch (kind) {
      case PC::Car:
        return hub->MyCar;
      case PC::Airplane:
        return hub->MyAircraft;
      case PC::Helicopter:
        return hub->MyHeli;
      default:
        return hub->MyBoat;
    }
  }
  // Only the set of `kind` is shown.
  void ExpectSet(PC kind) {
    // Each set is compared, so a set left on by mistake fails just like a missing one.
    for (auto& [k, go] : sets) EXPECT_EQ(go->activeSelf(), k == kind) << "set " << int(k) << " with " << int(kind);
  }

  kv::ControlManager* hub = nullptr;
  kv::InputGyro* gyro = nullptr;
  kv::CameraMove* cam = nullptr;
  kv::Character* officer = nullptr;
  ke::GameObject* all = nullptr;
  std::map<PC, ke::GameObject*> sets;
};

}  // namespace kt
