/*
 * Publishes the manager through Config::myToast and turns each message into a fresh instance of
 * the toast prefab.
 */
#include "game/ui/ToastManager.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/ui/Toast.h"

namespace kv {

void ToastManager::Awake() { Config::myToast = this; }

void ToastManager::OnDestroy() {
  // Cleared only if it still points here, so a manager that has taken over in the meantime stays
  // reachable.
  if (Config::myToast.get() == this) Config::myToast = nullptr;
}

void ToastManager::showToast(const std::string& msg) {
  ke::GameObject* go = ke::Instantiate(ToastPrefab);
  if (!go) return;
  Toast* toast = go->GetComponentInChildren<Toast>(true);
  if (toast && toast->toastText) toast->toastText->text = msg;
}

void ToastManager::Reflect() {
  ke::Registry::Class<ToastManager, ke::Component>("ToastManager")
      .Field("ToastPrefab", &ToastManager::ToastPrefab)
      .Method("showToast", &ToastManager::showToast);
}

}  // namespace kv
