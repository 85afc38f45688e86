#pragma once
// The play scene's mission flow (Config::myMissionManager): the transitions of
// Config::Step and Config::MissionStep around a mission (loading, begin, win,
// loss, continue) and free roam, and the officer's respawn at a parking spot.
// The shared mission values live in the map controller.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace ke {
class Transform;
}

namespace kv {


class ManageMission : public ke::Component {
 public:
  static constexpr int kOfficerCount = 8;

  void Awake() override;
  void OnDestroy() override;

  void Respawn(bool retryMission, bool init, bool nextMission);
  void LaunchLoadingMission();
  void BeginMission();
  void BeginFreeflight();
  void WinMission();
  void LostMission();
  void Continue();
  // Delayed call by name from Continue.
  void GetOutCar();

  // The officer's place at the nearest eligible parking spot / at the spot of
  // the nearest mission; nullptr when the scene has none.
  ke::Transform* FindClosestSpawnFromPos(const glm::vec3& position);
  ke::Transform* FindClosestMissionFromPos(const glm::vec3& position);

  static void Reflect();

 private:
  ke::Transform* ChooseRespawnPlace(bool retryMission, bool init, bool nextMission);
  void ResetInputAfterResult();
  static bool OfficerIsGone();
};

}  // namespace kv
