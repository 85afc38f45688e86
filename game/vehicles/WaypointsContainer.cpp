/*
 * Fills a waypoint list once on waking and hands out its entries by index.
 */
#include "game/vehicles/WaypointsContainer.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"

namespace kv {

void WaypointsContainer::Reflect() {
  ke::Registry::Class<WaypointsContainer, ke::Component>("WaypointsContainer")
      .Field("waypoints", &WaypointsContainer::waypoints);
}

void WaypointsContainer::Awake() {
  if (!waypoints.empty()) return;
  for (std::size_t i = 0; i < transform->childCount(); ++i) waypoints.emplace_back(transform->GetChild(i));
}

// Indexes do not wrap: with 4 waypoints both 4 and -1 give null, as does any index into an empty
// list.
ke::Transform* WaypointsContainer::At(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return waypoints[std::size_t(i)].get();
}

}  // namespace kv
