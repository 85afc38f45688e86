/*
 * Fills in a map icon's number, place and stars. SetPosAndId turns a position in the 3-D world
 * into one on the flat map, and SetStars swaps sprites taken from the shared AirplaneMaps object.
 * Both reach their helpers through Config and check each reference, so an icon with a missing part
 * still updates the others.
 */
#include "game/core/MissionMapUI.h"

#include <string>

#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/MapGui.h"

namespace kv {

void MissionMapUI::SetPosAndId(const glm::vec3& position, int id) {
  if (ke::Text* t = Id.get()) t->text = std::to_string(id);
  ManageDialog* dialogs = Config::MyManageDialog.get();
  MapGui* map = dialogs ? dialogs->myMap.get() : nullptr;
  const float r = map ? map->ratioMap2D3D : 1.0f;
  // World x and z become map x and y, and height is dropped. With a ratio of 0.5, (200, 30, -40)
  // lands at (100, -20).
  const glm::vec2 at(position.x * r, position.z * r);
  transform->SetLocalPosition(glm::vec3(at, 0.0f));
  // On the map's canvas the layout places it: an icon woken later keeps its place.
  if (auto* rt = GetComponent<ke::RectTransform>()) rt->anchoredPosition = at;
}

void MissionMapUI::SetStars(int n) {
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  // Without the shared maps there are no sprites to choose from, so the stars keep what they show.
  if (!maps) return;
  // Any count outside 1..3 (a corrupt save included) shows no star.
  const int lit = (n >= 1 && n <= 3) ? n : 0;
  ke::Image* stars[3] = {Star1.get(), Star2.get(), Star3.get()};
  for (int i = 0; i < 3; ++i)
    if (stars[i]) stars[i]->sprite = i < lit ? maps->sStarOn : maps->sStarOff;
}

void MissionMapUI::Reflect() {
  ke::Registry::Class<MissionMapUI, ke::Component>("MissionMapUI")
      .Field("Id", &MissionMapUI::Id)
      .Field("Star1", &MissionMapUI::Star1)
      .Field("Star2", &MissionMapUI::Star2)
      .Field("Star3", &MissionMapUI::Star3)
      .Method("SetStars", &MissionMapUI::SetStars);
}

}  // namespace kv
