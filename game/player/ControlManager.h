#pragma once
// The play scene's control hub (Config::MyControl). It decides what the
// player controls (Config::PlayerControl): swaps the on-screen control sets,
// hands input over from the previous vehicle or the officer to the new one,
// keeps one driven vehicle per kind, adapts traffic and water to the new
// kind and points the camera at it. Once per frame it runs the input mapper
// and then the back key; it also handles the application pause, the input
// resets at mission transitions, the mission action buttons and control
// hints, and creates the vehicle of a parking spot.
//
// Widgets whose classes carry no behaviour the hub needs are held as plain
// objects it shows and hides; owners of the other singletons it calls are
// reached through Config and tested for presence before use.
#include <array>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/Config.h"

namespace kv {

class CtrlCenterPad;
class CtrlPadCarX;
class CtrlPadCarY;
class CtrlPadXY;
class CtrlSteerWheel;
class CtrlThrottle;
class CtrlThrottleXY;
class InputClavier;
class SpawnOne;
class ToolSpeed;
class VehicleOne;
class VehiclePhysics;

class ControlManager : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void ChangeControl(Config::PlayerControlEnum NewControl, bool init, VehiclePhysics* newVehicle);
  void ActiveControl();
  void SetPad();
  void SetLeftMode();
  void SetActionAircraftBT(bool on);
  void SetActionHeliBT(int type);
  void ResetPlayerInput();
  void SoftResetPlayerInput();
  void ResetPlayerInputAfterLoadingMission();
  void HideTuto();
  ke::GameObject* CreateNewVehicle(SpawnOne* spawn, VehicleOne* vehicle);
  void SetVehicleType();
  void OnClickSetSpeed(float s);
  // The back key's action for the current step (also what the viewer's Escape does).
  void OnBackKey();

  ke::Ref<ke::GameObject> CanvasAllControl;
  ke::Ref<ke::GameObject> CanvasAirplaneControl;
  ke::Ref<ke::GameObject> CanvasHeliControl;
  ke::Ref<ke::GameObject> CanvasCharacterControl;
  ke::Ref<ke::GameObject> CanvasCarControl;
  ke::Ref<ke::GameObject> CanvasBoatControl;

  // Airplane.
  ke::Ref<CtrlCenterPad> ctrlCenterPad;
  ke::Ref<CtrlThrottle> ctrlThrottle;
  ke::Ref<CtrlPadXY> ctrlPitchRoll;
  ke::Ref<ke::GameObject> ctrlGears;
  ke::Ref<ke::GameObject> myCtrlCamera;
  ke::Ref<ke::GameObject> myEngineTool;
  ke::Ref<ke::GameObject> myLightsTool;
  ke::Ref<ke::GameObject> myDoor;
  ke::Ref<ke::GameObject> mySeatbelt;
  ke::Ref<ToolSpeed> myToolspeed;
  ke::Ref<ke::GameObject> goActionAircraft;
  ke::Ref<ke::GameObject> goActionAircraftBT;

  // Helicopter.
  ke::Ref<CtrlThrottleXY> ctrlThrottleHeli;
  ke::Ref<CtrlPadXY> ctrlTurnHeli;
  ke::Ref<ToolSpeed> myToolspeedHeli;
  ke::Ref<ke::GameObject> goCameraBTHeli;
  ke::Ref<ke::GameObject> goActionHeli;
  ke::Ref<ke::GameObject> goActionHeliFire;
  ke::Ref<ke::GameObject> goActionHeliWaterBT;
  ke::Ref<ke::GameObject> goActionHeliDockerBT;
  ke::Ref<ke::GameObject> goActionHeliFireBT;
  ke::Ref<ke::GameObject> ctrlEngineHeli;
  ke::Ref<ke::GameObject> myCtrlCameraHeli;

  // Officer.
  ke::Ref<CtrlPadXY> ctrlJoystickChar;
  ke::Ref<ke::GameObject> goParagliderBTChar;
  ke::Ref<ke::GameObject> goJumpBTChar;

  // Car.
  ke::Ref<CtrlPadCarX> ctrlTurnBTCar;
  ke::Ref<CtrlSteerWheel> ctrlTurnWheelCar;
  ke::Ref<CtrlPadCarY> ctrlGazCar;
  ke::Ref<ke::GameObject> patronCar;
  ke::Ref<ke::GameObject> goNosButton;
  ke::Ref<ke::GameObject> imgNosCar;
  ke::Ref<ke::GameObject> myDamageCarUI;
  ke::Ref<ke::GameObject> goSirenBT;

  // Boat.
  ke::Ref<CtrlPadCarX> ctrlTurnBoat;
  ke::Ref<CtrlPadCarY> ctrlGazBoat;
  ke::Ref<ke::GameObject> patronBoat;

  // Control hints, shown by mission scripts and dialogs.
  ke::Ref<ke::GameObject> TutoStart, TutoGaz, TutoGazLand, TutoPad, TutoBrake, TutoGPS, TutoGears, TutoStartHeli,
      TutoActionHeli, TutoActionHeliFire, TutoGazHeli, TutoPadHeli, TutoParaglider, TutoCarGaz, TutoAboveFire,
      TutoFillWater, TutoGetOut, TutoJumpOut, TutoBasejump, TutoDropWaterAircraft, TutoRank, TutoClickMain1,
      TutoClickMain2, TutoClickMain3, TutoNextMission, TutoMissionLabel1;

  // Run-time. The vehicle under control (none on foot) and the last one taken.
  ke::Ref<VehiclePhysics> MyVehicle;
  ke::Ref<VehiclePhysics> MyLastVehicle;
  // The last vehicle of each kind the player took; at most one of each survives.
  ke::Ref<VehiclePhysics> MyCar;
  ke::Ref<VehiclePhysics> MyAircraft;
  ke::Ref<VehiclePhysics> MyHeli;
  ke::Ref<VehiclePhysics> MyBoat;
  ke::Ref<ke::GameObject> MyParaglider;
  ke::Ref<InputClavier> inClavier;

  // The vehicle the scene's control hub has under control, or none (also
  // none while the scene has no hub).
  static VehiclePhysics* ControlledVehicle();
  // Forgets the driven airplane, car and helicopter (the boat stays), so the
  // next of each kind does not destroy a vehicle already gone with the map.
  void ClearControlledVehicles();

  // Config::PadMode as the controls read it: 0 tilt, 1 buttons, 2 wheel; a
  // stored value outside 0..2 steers with the buttons.
  static int EffectivePadMode();

  // Radius cleared around a parking spot before its new vehicle appears.
  static constexpr float kSpawnClearRadius = 3.0f;

 private:
  void HideAllControlSets();
  void TakeControl(Config::PlayerControlEnum old, VehiclePhysics* newVehicle);
  void ReleaseControl(Config::PlayerControlEnum old);
  void KeepOnePerKind(Config::PlayerControlEnum kind, VehiclePhysics* newVehicle);
  ke::Ref<VehiclePhysics>* SlotOf(Config::PlayerControlEnum kind);
  void SetWaterTrigger(bool on);
  void SetWaterRiverOffsetY(float y);
};

}  // namespace kv
