/*
 * Writes the flight statistics and the camera target's position to the preferences each time the
 * component is enabled, or when SavePref is called.
 */
#include "game/core/UIActive.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/core/Config.h"
#include "game/player/CameraMove.h"

namespace kv {

using namespace ke;

void UIActive::OnEnable() { SavePref(); }

void UIActive::SavePref() {
  CameraMove* camera = Config::MyCamera.get();
  if (!camera) return;
  Prefs::SetFloat("distancekm", Config::StatDistance);
  Prefs::SetFloat("flighttime", Config::StatTimeflight);
  // Without a target the last stored position stays, while the statistics are still saved.
  if (Transform* target = camera->target.get()) {
    const glm::vec3 p = target->position();
    Prefs::SetFloat("lastposX", p.x);
    Prefs::SetFloat("lastposY", p.y);
    Prefs::SetFloat("lastposZ", p.z);
  }
  // One save after all the values are set covers the whole group.
  Prefs::Save();
}

void UIActive::Reflect() { Registry::Class<UIActive, Component>("UIActive").Method("SavePref", &UIActive::SavePref); }

}  // namespace kv
