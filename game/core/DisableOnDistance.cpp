/*
 * Switches a list of objects by their distance from the game camera. Measure() refreshes
 * distanceCur, Start() and Update() compare it with distanceMax, and Show() applies the result and
 * records it in IsVisible.
 */
#include "game/core/DisableOnDistance.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "game/core/Config.h"
#include "game/core/Utils.h"
#include "game/player/CameraMove.h"

namespace kv {

void DisableOnDistance::Reflect() {
  ke::Registry::Class<DisableOnDistance, ke::Component>("DisableOnDistance")
      .Field("distanceMax", &DisableOnDistance::distanceMax)
      .Field("ToDisable", &DisableOnDistance::ToDisable);
}

// Returns false without a camera; distanceCur then keeps its old value, so callers must not act on
// it.
bool DisableOnDistance::Measure() {
  CameraMove* cam = Config::MyCamera.get();
  if (!cam) return false;
  const glm::vec3 a = transform->position();
  const glm::vec3 b = cam->transform->position();
  distanceCur = Utils::DistanceFastXY({a.x, a.y}, {b.x, b.y});
  return true;
}

void DisableOnDistance::Show(bool show) {
  IsVisible = show;
  for (auto& ref : ToDisable)
    if (ke::GameObject* go = ref.get()) go->SetActive(show);
}

void DisableOnDistance::Start() {
  if (!Measure()) return;
  // Applied without looking at IsVisible, so the flag and the objects agree from the first
  // measurement on.
  Show(distanceCur < distanceMax);
}

void DisableOnDistance::Update() {
  if (!Config::refreshObjectQuality || !Measure()) return;
  // Acts only on a change: with distanceMax 100, a hidden list appears at 99 and then stays
  // untouched until the distance passes 100.
  if (distanceCur < distanceMax && !IsVisible) {
    Show(true);
  } else if (distanceCur > distanceMax && IsVisible) {
    Show(false);
  }
}

}  // namespace kv
