#pragma once
// The play scene's distance culling clock. Every refreshObjectQualityHZ
// seconds of game time it raises Config::refreshObjectQuality for exactly one
// frame (parking spots and culled lists re-test their distance then) and
// switches the DistanceRunway groups at Config::LargeDistance and the
// DistanceMedium groups at Config::MediumDistance from the game camera, on
// the flat |dx| + |dz| distance, inclusive. The groups are collected once at
// start (active ones only); a stopped clock (time scale 0) never refreshes.
#include <vector>

#include "engine/scene/Component.h"

namespace ke {
class Transform;
}

namespace kv {

class DistanceMedium;
class DistanceRunway;

class ManageObject : public ke::Component {
 public:
  static void Reflect();

  void Start() override;
  void Update() override;

  float refreshObjectQualityHZ = 2.0f;
  // Run-time: the game camera and the collected groups.
  ke::Ref<ke::Transform> player;
  std::vector<ke::Ref<DistanceRunway>> allRunway;
  std::vector<ke::Ref<DistanceMedium>> allMedium;

 private:
  void Refresh();
};

}  // namespace kv
