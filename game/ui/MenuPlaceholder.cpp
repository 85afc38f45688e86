/*
 * Loads the scene named in playScene on a click, and registers that name and the click handler for
 * reflection.
 */
#include "game/ui/MenuPlaceholder.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"

namespace kv {

void MenuPlaceholder::OnClickPlay() { ke::SceneManager::LoadScene(playScene); }

void MenuPlaceholder::Reflect() {
  ke::Registry::Class<MenuPlaceholder, ke::Component>("MenuPlaceholder")
      .Field("playScene", &MenuPlaceholder::playScene)
      .Method("OnClickPlay", &MenuPlaceholder::OnClickPlay);
}

}  // namespace kv
