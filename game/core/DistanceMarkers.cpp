/*
 * Registers the distance labels under the class names that scene data uses. They hold no logic
 * here, so the registration is all that each one needs.
 */
#include "game/core/DistanceMarkers.h"

#include "engine/reflect/Registry.h"

namespace kv {

void DistanceRunway::Reflect() { ke::Registry::Class<DistanceRunway, ke::Component>("DistanceRunway"); }
void DistanceMedium::Reflect() { ke::Registry::Class<DistanceMedium, ke::Component>("DistanceMedium"); }
void DistanceObject::Reflect() { ke::Registry::Class<DistanceObject, ke::Component>("DistanceObject"); }
void DistanceObjectMini::Reflect() { ke::Registry::Class<DistanceObjectMini, ke::Component>("DistanceObjectMini"); }
void DistanceObjectMission::Reflect() {
  ke::Registry::Class<DistanceObjectMission, ke::Component>("DistanceObjectMission");
}
// The only label with a value of its own: DistanceMax is exposed as a field and stays at 800
// unless it is set.
void DistanceObjectTrack::Reflect() {
  ke::Registry::Class<DistanceObjectTrack, ke::Component>("DistanceObjectTrack")
      .Field("DistanceMax", &DistanceObjectTrack::DistanceMax);
}

}  // namespace kv
