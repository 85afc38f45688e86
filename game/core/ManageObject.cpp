/*
 * Runs a countdown kept in Config and, each time it expires, shows or hides the collected runway
 * and medium groups by their distance from the camera. Start must run first, since it fills the
 * lists and the camera handle that Refresh uses.
 */
#include "game/core/ManageObject.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/Config.h"
#include "game/core/DistanceMarkers.h"
#include "game/core/Utils.h"
#include "game/player/CameraMove.h"

namespace kv {

void ManageObject::Reflect() {
  ke::Registry::Class<ManageObject, ke::Component>("ManageObject")
      .Field("refreshObjectQualityHZ", &ManageObject::refreshObjectQualityHZ);
}

void ManageObject::Start() {
  allRunway.clear();
  for (DistanceRunway* r : ke::FindObjectsOfType<DistanceRunway>()) allRunway.push_back(r);
  allMedium.clear();
  for (DistanceMedium* m : ke::FindObjectsOfType<DistanceMedium>()) allMedium.push_back(m);
  CameraMove* cam = Config::MyCamera.get();
  player = cam ? cam->transform : nullptr;
}

// The countdown is set back to the full period, so any overshoot is dropped. The flag raised on
// expiry is lowered by the next update that does not expire.
void ManageObject::Update() {
  Config::refreshObjectQualityCount -= ke::Time::deltaTime;
  if (Config::refreshObjectQualityCount <= 0.0f) {
    Config::refreshObjectQuality = true;
    Config::refreshObjectQualityCount = refreshObjectQualityHZ;
    Refresh();
  } else if (Config::refreshObjectQuality) {
    Config::refreshObjectQuality = false;
  }
}

// Hidden groups stay in the lists, which is how they can be switched on again. Without a camera,
// their state is left alone.
void ManageObject::Refresh() {
  ke::Transform* cam = player.get();
  if (!cam) return;
  const glm::vec3 from = cam->position();
  for (auto& ref : allRunway)
    if (DistanceRunway* r = ref.get())
      r->gameObject->SetActive(Utils::DistanceFast(r->transform->position(), from) <= Config::LargeDistance);
  for (auto& ref : allMedium)
    if (DistanceMedium* m = ref.get())
      m->gameObject->SetActive(Utils::DistanceFast(m->transform->position(), from) <= Config::MediumDistance);
}

}  // namespace kv
