/*
 * Starts a countdown as soon as the toast awakes and destroys its object when that ends, so the
 * creator need not track it.
 */
#include "game/ui/Toast.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace kv {

void Toast::Awake() { StartCoroutine(DestroyLater()); }

ke::Coroutine Toast::DestroyLater() {
  co_await ke::WaitForSecondsRealtime(kLifetime);
  ke::Object::Destroy(gameObject);
}

void Toast::Reflect() { ke::Registry::Class<Toast, ke::Component>("Toast").Field("toastText", &Toast::toastText); }

}  // namespace kv
