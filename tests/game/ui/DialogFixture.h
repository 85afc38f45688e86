/*
 * Sets up a small scene in which a dialog manager can be tested without loading a real one. SetUp
 * creates only the control hub; a test then calls Build, which wires the panels and labels into
 * the manager, and AddVehicle when it needs a controlled vehicle. The vehicle reaches the manager
 * through the hub, not through a direct call. Until those methods have run, the matching pointers
 * are null. Tests then read the result through On, which reports whether a panel is showing.
 */
#pragma once
// A panel manager with its panels, buttons and labels built in code, and a
// controllable vehicle handed to it through the control link.
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/player/ControlManager.h"
#include "game/ui/ManageDialog.h"
#include "game/vehicles/VehiclePhysics.h"
#include "tests/support/GameFixture.h"

namespace kt {

class DialogTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The control hub only holds the controlled vehicle here.
    hub = Make("Control")->AddComponent<kv::ControlManager>();
    hub->SetEnabled(false);
  }

  ke::GameObject* Panel(const std::string& name, bool active = true) {
    ke::GameObject* go = Make(name);
    go->SetActive(active);
    return go;
  }
  ke::Text* Label(const std::string& name) { return Make(name)->AddComponent<ke::Text>(); }

  // Builds the manager; `start` runs its first frame.
  void Build(bool start = true) {
    // Created before the manager, so it already exists when the manager is added.
    maps = Make("AirplaneMaps")->AddComponent<kv::AirplaneMaps>();
    ke::GameObject* go = Make("Dialogs");
    d = go->AddComponent<kv::ManageDialog>();
    d->CanvasUI = Panel("CanvasUI");
    d->CanvasMenu = Panel("CanvasMenu");
    d->CanvasIngame = Panel("CanvasIngame");
    // The overlays start hidden, so one found active later was opened by the manager.
    d->PauseUI = Panel("PauseUI", false);
    d->LostUI = Panel("LostUI", false);
    d->WinUI = Panel("WinUI", false);
    d->LoadingMission = Panel("LoadingMission", false);
    d->PauseLowFpsUI = Panel("PauseLowFpsUI", false);
    d->CanvasShop = Panel("CanvasShop");
    d->CanvasRank = Panel("CanvasRank");
    d->CanvasSelection = Panel("CanvasSelection");
    d->GetInCar = Panel("GetInCar");
    d->GetInCarFreeflight = Panel("GetInCarFreeflight");
    d->GetInCarMission = Panel("GetInCarMission");
    d->GetInCarMissionFreeflight = Panel("GetInCarMissionFreeflight");
    d->GetOutCar = Panel("GetOutCar");
    d->TimeClock = Panel("TimeClock");
    d->GetJumpOutCar = Panel("GetJumpOutCar");
    d->RankBadge = Panel("RankBadge");
    d->SpeedText = Label("Speed");
    d->txtStarsMenu = Label("Stars");
    d->txtCashMenu = Label("Coins");
    d->FreeFlight = Label("FreeFlight");
    d->GetInCarName = Label("GetInCarName");
    // Passing false lets a test change fields or add a vehicle before the manager's first frame.
    if (start) Step(1);
  }

  kv::VehiclePhysics* AddVehicle(float speed) {
    vehicle = Make("Vehicle")->AddComponent<kv::VehiclePhysics>();
    vehicle->Speed = speed;
    vehicle->coefRealVitesse = 4.0f;
    // The vehicle is handed over last, with its speed values already set. A second call replaces
    // the vehicle on the hub.
    hub->MyVehicle = vehicle;
    return vehicle;
  }

  // An empty reference counts as not showing, so tests need no null check of their own.
  bool On(const ke::Ref<ke::GameObject>& go) const { return go && go->activeSelf(); }

  kv::ControlManager* hub = nullptr;
  kv::ManageDialog* d = nullptr;
  kv::AirplaneMaps* maps = nullptr;
  kv::VehiclePhysics* vehicle = nullptr;
};

}  // namespace kt
