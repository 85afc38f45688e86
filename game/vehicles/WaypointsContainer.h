#pragma once
// An ordered loop of waypoints for the AI drivers: the listed transforms, or
// the container's children in order when the list is empty. A waypoint's
// forward is the driving direction through it.
#include <vector>

#include "engine/scene/Component.h"

namespace ke {
class Transform;
}

namespace kv {

class WaypointsContainer : public ke::Component {
 public:
  static void Reflect();
  void Awake() override;

  int Count() const { return int(waypoints.size()); }
  ke::Transform* At(int i) const;

  std::vector<ke::Ref<ke::Transform>> waypoints;
};

}  // namespace kv
