/*
 * Drives the marker of one mission and passes its place and star count to the map icon. Awake
 * fills the fixed texts and links the mission with the SpawnOne on the same object; Start then
 * places the icon. Reset stores availability and stars and hides the marker, and ChangeDisplay
 * shows it again in one of two forms. While the spot's Step is kVisible, Update keeps the distance
 * text current. The static helpers hold no state, so MissionOneUI uses them too.
 */
#include "game/core/MissionOne.h"

#include <cfenv>
#include <cmath>

#include "engine/reflect/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Transform.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/MissionMapUI.h"
#include "game/player/CameraMove.h"
#include "game/vehicles/SpawnOne.h"

namespace kv {

std::string MissionOne::MarkerTitle(int id) { return "MISSION\n<size=200>#" + std::to_string(id) + "</size>"; }

std::string MissionOne::DistanceText(float metres) {
  // nearbyint follows the thread's current rounding mode, so the mode is set for this one call and
  // put back before returning; otherwise other float code on the thread would round differently.
  // 13.5 gives "14m".
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(double(metres));
  std::fesetround(saved);
  return std::to_string(static_cast<long long>(rounded)) + "m";
}

void MissionOne::ApplyMarkerStars(int nb, ke::Renderer* s1, ke::Renderer* s2, ke::Renderer* s3) {
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  if (!maps) return;
  // One star lights only s3, two light s2 and s3, and three light all. The tests name the unlit
  // counts, so any value other than 0, 1 or 2 lights all three.
  const bool lit1 = !(nb == 0 || nb == 1 || nb == 2);
  const bool lit2 = !(nb == 0 || nb == 1);
  const bool lit3 = nb != 0;
  if (s1) s1->SetSharedMaterial(lit1 ? maps->StarOn : maps->StarOff);
  if (s2) s2->SetSharedMaterial(lit2 ? maps->StarOn : maps->StarOff);
  if (s3) s3->SetSharedMaterial(lit3 ? maps->StarOn : maps->StarOff);
}

void MissionOne::Awake() {
  if (ke::TextMesh* t = NameUI.get()) t->text = MarkerTitle(Id);
  if (ke::TextMesh* t = DescUI.get()) t->text = Desc;
  mySpawn = GetComponent<SpawnOne>();
  // The spot gets a pointer back to this mission, so each can reach the other.
  if (SpawnOne* spot = mySpawn.get()) spot->myMission = this;
}

void MissionOne::Start() {
  if (MissionMapUI* icon = myMapMission.get()) {
    ke::Transform* at = SpawnMapUI.get();
    // The icon goes where SpawnMapUI stands if that is set, else where the mission itself stands.
    icon->SetPosAndId(at ? at->position() : transform->position(), Id);
  }
}

void MissionOne::Update() {
  SpawnOne* spot = mySpawn.get();
  // In any other step the distance and its text keep their last values.
  if (spot && spot->Step == SpawnOne::kVisible) RefreshDistance();
}

void MissionOne::RefreshDistance() {
  RealtimeDistance = glm::length(CameraMove::TargetPosition() - transform->position());
  if (ke::TextMesh* t = DistanceUI.get()) t->text = DistanceText(RealtimeDistance);
}

// The marker is hidden even for an available mission and stays so until ChangeDisplay. nbStars
// must be stored before RefreshStars, which reads it. The map icon gets its stars whether or not
// the mission is available.
void MissionOne::Reset(bool available, int nbstar) {
  isAvailable = available;
  nbStars = nbstar;
  if (ke::GameObject* ui = AllUI.get()) ui->SetActive(false);
  if (available) RefreshStars();
  if (MissionMapUI* icon = myMapMission.get()) icon->SetStars(nbstar);
}

void MissionOne::ChangeDisplay(int step) {
  // Other steps return before touching anything, so they do not hide a marker already shown; Reset
  // does that.
  if (!isAvailable || (step != 1 && step != 2)) return;
  if (ke::GameObject* ui = AllUI.get()) ui->SetActive(true);
  // Step 1 shows the distance and step 2 the description, never both.
  if (ke::TextMesh* d = DistanceUI.get()) d->gameObject->SetActive(step == 1);
  if (ke::TextMesh* d = DescUI.get()) d->gameObject->SetActive(step == 2);
}

void MissionOne::RefreshStars() { ApplyMarkerStars(nbStars, Stars1UI.get(), Stars2UI.get(), Stars3UI.get()); }

void MissionOne::Reflect() {
  ke::Registry::Class<MissionOne, ke::Component>("MissionOne")
      .Field("Id", &MissionOne::Id)
      .Field("Name", &MissionOne::Name)
      .Field("CashPrice", &MissionOne::CashPrice)
      .Field("RankPrice", &MissionOne::RankPrice)
      .Field("Titre911", &MissionOne::Titre911)
      .Field("Message911", &MissionOne::Message911)
      .Field("Type", &MissionOne::Type)
      .Field("Desc", &MissionOne::Desc)
      .Field("Airport", &MissionOne::Airport)
      .Field("MaxSpeed", &MissionOne::MaxSpeed)
      .Field("Palier3Stars", &MissionOne::Palier3Stars)
      .Field("Palier2Stars", &MissionOne::Palier2Stars)
      .Field("HideObject", &MissionOne::HideObject)
      .Field("HideGrass", &MissionOne::HideGrass)
      .Field("HideTraffic", &MissionOne::HideTraffic)
      .Field("MissionPrefab", &MissionOne::MissionPrefab)
      .Field("myMapMission", &MissionOne::myMapMission)
      .Field("SpawnMapUI", &MissionOne::SpawnMapUI)
      .Field("AllUI", &MissionOne::AllUI)
      .Field("NameUI", &MissionOne::NameUI)
      .Field("DescUI", &MissionOne::DescUI)
      .Field("DistanceUI", &MissionOne::DistanceUI)
      .Field("Stars1UI", &MissionOne::Stars1UI)
      .Field("Stars2UI", &MissionOne::Stars2UI)
      .Field("Stars3UI", &MissionOne::Stars3UI)
      .Method("ChangeDisplay", &MissionOne::ChangeDisplay)
      .Method("RefreshStars", &MissionOne::RefreshStars);
}

}  // namespace kv
