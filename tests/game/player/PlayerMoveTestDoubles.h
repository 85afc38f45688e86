#pragma once
// A vehicle model that records the input the player's controls send it, and
// a small play-scene rig: the control hub with its input mapper, router and
// tilt reader, the camera, the officer, and one holder + model per vehicle.
#include <map>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Config.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kt {

class RecordingVehicle : public kv::VehiclePhysics {
 public:
  void InputChangeControl(bool on) override { Rec("ChangeControl", on); }
  void InputReset() override { Rec("Reset", 1); }
  void InputResetSoft() override { Rec("ResetSoft", 1); }
  void StartAfterLoadingMission() override { Rec("StartAfterLoading", 1); }
  void StopAll() override { Rec("StopAll", 1); }
  void SetMaxSpeed(float s) override { Rec("MaxSpeed", s); }
  bool GetEngineOn() override { return engineOn; }
  void InputMotor(float f) override { Rec("Motor", f); }
  void InputSteer(float f) override { Rec("Steer", f); }
  void InputBreak(bool on) override { Rec("Break", on); }
  void InputNos(bool on) override { Rec("Nos", on); }
  void InputPitch(float f) override { Rec("Pitch", f); }
  void InputRoll(float f) override { Rec("Roll", f); }
  void InputThrust(float f) override { Rec("Thrust", f); }
  void InputAutoHandBrake(bool on) override { Rec("AutoHandBrake", on); }
  void GearOnOff(bool on) override { Rec("Gear", on); }
  void BreaksOnOff(bool on) override { Rec("Brakes", on); }
  void InputTurn(float f) override { Rec("Turn", f); }
  void InputForward(float f) override { Rec("Forward", f); }
  void InputStrafe(float f) override { Rec("Strafe", f); }
  void InputAltitude(float f) override { Rec("Altitude", f); }
  void InputAction(bool on) override { Rec("Action", on); }

  int Count(const std::string& op) const {
    auto it = count.find(op);
    return it == count.end() ? 0 : it->second;
  }
  float Last(const std::string& op) const {
    auto it = last.find(op);
    return it == last.end() ? -999.0f : it->second;
  }
  void Clear() {
    count.clear();
    last.clear();
  }

  bool engineOn = true;
  std::map<std::string, int> count;
  std::map<std::string, float> last;

 private:
  void Rec(const std::string& op, float v) {
    ++count[op];
    last[op] = v;
  }
};

// A vehicle object as the game builds them: a holder whose first child carries the model.
inline RecordingVehicle* MakeVehicle(const std::string& name, int id) {
  ke::GameObject* holder = ke::GameObject::Create(name);
  ke::GameObject* model = ke::GameObject::Create(name + "Model");
  model->transform->SetParent(holder->transform, false);
  auto* v = model->AddComponent<RecordingVehicle>();
  v->Id = id;
  return v;
}

}  // namespace kt
