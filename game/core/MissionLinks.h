#pragma once
// Links from the map controller and the mission flow to the parts of the play
// scene that come with other subsystems (control switching, dialogs and
// result screens, the officer, weather, quality). Two kinds:
//  - calls by registered method name on a scene singleton or on a component
//    found by class name; an absent target or method means "do nothing", as
//    for a missing singleton;
//  - hooks for the calls with several arguments or a result, which the
//    owning class installs when it is created. An empty hook does nothing.
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/reflect/Registry.h"
#include "engine/scene/Object.h"
#include "game/core/Config.h"

namespace kv {

class VehiclePhysics;

class MissionLinks {
 public:
  MissionLinks() = delete;

  // ControlManager.ChangeControl(kind, setUp, vehicle).
  static inline std::function<void(Config::PlayerControlEnum, bool, VehiclePhysics*)> ChangeControl;
  // ControlManager.MyVehicle: the vehicle the player controls, or none.
  static inline std::function<VehiclePhysics*()> ControlledVehicle;
  // Clears ControlManager.MyAircraft, MyCar, MyHeli and MyVehicle (the boat stays).
  static inline std::function<void()> ClearControlledVehicles;
  // LoadingMissionGui.showLoadingMission = true.
  static inline std::function<void()> ShowLoadingMission;
  // ParagliderManager.Reset.
  static inline std::function<void()> ResetParaglider;
  // Character.Status is Dead.
  static inline std::function<bool()> OfficerDead;
  // MapGui.ratioMap2D3D: world metres to map units.
  static inline std::function<float()> MapRatio;

  // Drops every hook (tests).
  static void ResetForTests();

  // CameraMove's target position (what the marker distances are measured
  // from); the camera's own position while no hook is installed.
  static inline std::function<glm::vec3()> CameraTarget;

  // Position of the game camera; the origin while there is none.
  static glm::vec3 CameraPosition();
  static glm::vec3 CameraTargetPosition() { return CameraTarget ? CameraTarget() : CameraPosition(); }

  // Calls `method` on the component the handle points at; false when the
  // target or the method is absent.
  template <class T>
  static bool Call(const ke::Ref<T>& target, const std::string& method, const ke::MethodArg& arg = {}) {
    const auto& life = target.lifeRecord();
    return CallOn(life ? life->ptr : nullptr, method, arg);
  }
  static bool CallOn(ke::Object* target, const std::string& method, const ke::MethodArg& arg = {});
  // Calls `method` on the first component of class `className` on `go`.
  static bool CallComponent(ke::GameObject* go, const std::string& className, const std::string& method,
                            const ke::MethodArg& arg = {});
};

}  // namespace kv
