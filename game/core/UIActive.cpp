#include "game/core/UIActive.h"

#include "engine/reflect/Registry.h"
#include "engine/storage/Prefs.h"
#include "game/core/Config.h"

namespace kv {

using namespace ke;

namespace {

// Liveness of the camera handle without needing the camera's class.
bool CameraAlive() {
  const auto& life = Config::MyCamera.lifeRecord();
  return life && life->ptr;
}

}  // namespace

void UIActive::OnEnable() { SavePref(); }

void UIActive::SavePref() {
  if (!CameraAlive()) return;
  Prefs::SetFloat("distancekm", Config::StatDistance);
  Prefs::SetFloat("flighttime", Config::StatTimeflight);
  // GAP (needs CameraMove, not written yet): when the camera has a target,
  // write its world position as "lastposX", "lastposY", "lastposZ":
  //   if (Transform* t = Config::MyCamera->target ...) { Prefs::SetFloat("lastposX", p.x); ... }
  Prefs::Save();
}

void UIActive::Reflect() { Registry::Class<UIActive, Component>("UIActive").Method("SavePref", &UIActive::SavePref); }

}  // namespace kv
