/*
 * Runs a mission marker that keeps its own display step instead of reading one from a parking
 * spot. Start fills the texts and places the map icon, Reset stores availability and stars and
 * hides the marker, and ChangeDisplay records the step and shows the matching form. Update then
 * works from the recorded step. Title, distance text and star lighting come from MissionOne's
 * static helpers, so a change there alters both kinds of marker.
 */
#include "game/core/MissionOneUI.h"

#include "engine/reflect/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Transform.h"
#include "game/core/MissionMapUI.h"
#include "game/core/MissionOne.h"
#include "game/player/CameraMove.h"

namespace kv {

void MissionOneUI::Start() {
  if (ke::TextMesh* t = NameUI.get()) t->text = MissionOne::MarkerTitle(Id);
  if (ke::TextMesh* t = DescUI.get()) t->text = Desc;
  if (MissionMapUI* icon = myMapMission.get()) {
    ke::Transform* at = SpawnMapUI.get();
    icon->SetPosAndId(at ? at->position() : transform->position(), Id);
  }
}

void MissionOneUI::Update() {
  // Only step 1 shows the distance, so the other steps skip the work and leave the last value in
  // place.
  if (ReplicStep != 1) return;
  RealtimeDistance = glm::length(CameraMove::TargetPosition() - transform->position());
  if (ke::TextMesh* t = DistanceUI.get()) t->text = MissionOne::DistanceText(RealtimeDistance);
}

// Star materials are refreshed only for an available mission, after nbStars is stored, while the
// map icon is updated in both cases. ReplicStep is left as it was.
void MissionOneUI::Reset(bool available, int nbstar) {
  isAvailable = available;
  nbStars = nbstar;
  if (ke::GameObject* ui = AllUI.get()) ui->SetActive(false);
  if (available) RefreshStars();
  if (MissionMapUI* icon = myMapMission.get()) icon->SetStars(nbstar);
}

void MissionOneUI::ChangeDisplay(int step) {
  // Recorded before the checks, so a step that shows nothing, such as 0, still ends the distance
  // updates in Update.
  ReplicStep = step;
  if (!isAvailable || (step != 1 && step != 2)) return;
  if (ke::GameObject* ui = AllUI.get()) ui->SetActive(true);
  // The two texts exclude each other: distance at step 1, description at step 2.
  if (ke::TextMesh* d = DistanceUI.get()) d->gameObject->SetActive(step == 1);
  if (ke::TextMesh* d = DescUI.get()) d->gameObject->SetActive(step == 2);
}

void MissionOneUI::RefreshStars() {
  MissionOne::ApplyMarkerStars(nbStars, Stars1UI.get(), Stars2UI.get(), Stars3UI.get());
}

void MissionOneUI::Reflect() {
  ke::Registry::Class<MissionOneUI, ke::Component>("MissionOneUI")
      .Field("Id", &MissionOneUI::Id)
      .Field("Name", &MissionOneUI::Name)
      .Field("CashPrice", &MissionOneUI::CashPrice)
      .Field("Type", &MissionOneUI::Type)
      .Field("Desc", &MissionOneUI::Desc)
      .Field("MaxSpeed", &MissionOneUI::MaxSpeed)
      .Field("Palier3Stars", &MissionOneUI::Palier3Stars)
      .Field("Palier2Stars", &MissionOneUI::Palier2Stars)
      .Field("HideObject", &MissionOneUI::HideObject)
      .Field("MissionPrefab", &MissionOneUI::MissionPrefab)
      .Field("myMapMission", &MissionOneUI::myMapMission)
      .Field("SpawnMapUI", &MissionOneUI::SpawnMapUI)
      .Field("AllUI", &MissionOneUI::AllUI)
      .Field("NameUI", &MissionOneUI::NameUI)
      .Field("DescUI", &MissionOneUI::DescUI)
      .Field("DistanceUI", &MissionOneUI::DistanceUI)
      .Field("Stars1UI", &MissionOneUI::Stars1UI)
      .Field("Stars2UI", &MissionOneUI::Stars2UI)
      .Field("Stars3UI", &MissionOneUI::Stars3UI)
      .Method("ChangeDisplay", &MissionOneUI::ChangeDisplay)
      .Method("RefreshStars", &MissionOneUI::RefreshStars);
}

}  // namespace kv
