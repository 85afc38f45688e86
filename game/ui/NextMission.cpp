/*
 * Keeps a heads-up pointer aimed at one destination. Mode picks the kind of destination,
 * RefreshMission turns it into a transform and a label, and SetTarget stores both and writes the
 * fixed texts. Update then uses the stored target to turn the arrow and rewrite the distance
 * without searching again, so a nearest result holds until the next RefreshMission. Progress comes
 * from the saved "mission_N" values, positions from Config::MyAirplaneMaps and the camera.
 */
#include "game/ui/NextMission.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/core/Utils.h"
#include "game/player/CameraMove.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/AirplaneSpawnOne.h"
#include "game/vehicles/BoatSpawnOne.h"
#include "game/vehicles/CarSpawnOne.h"
#include "game/vehicles/HelicopterSpawnOne.h"

namespace kv {

namespace {

// The kind is decided by the spot's runtime class. A null spot or a mode outside 2 to 5 matches
// nothing, so callers need not check first.
bool OfKind(SpawnOne* spot, int mode) {
  if (!spot) return false;
  switch (mode) {
    case 2:
      return dynamic_cast<CarSpawnOne*>(spot) != nullptr;
    case 3:
      return dynamic_cast<HelicopterSpawnOne*>(spot) != nullptr;
    case 4:
      return dynamic_cast<AirplaneSpawnOne*>(spot) != nullptr;
    case 5:
      return dynamic_cast<BoatSpawnOne*>(spot) != nullptr;
    default:
      return false;
  }
}

// Angle in degrees on the ground plane, positive when the cross product points up: from +Z to +X
// gives 90, from +X to +Z gives -90. A direction that is almost vertical has no heading, so it
// yields 0 instead of dividing by a length near zero.
float SignedFlatAngle(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 a(from.x, 0.0f, from.z), b(to.x, 0.0f, to.z);
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  // Rounding can push the cosine of two parallel vectors just past 1, where acos returns NaN; the
  // clamp prevents that.
  const float deg = std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * 180.0f / glm::pi<float>();
  return glm::cross(a, b).y >= 0.0f ? deg : -deg;
}

}  // namespace

std::string NextMission::MissionLabel(int id) { return (id < 10 ? "#0" : "#") + std::to_string(id); }

void NextMission::OnEnable() {
  Mode = 0;
  RefreshMission();
}

void NextMission::OnClickMode() {
  if (ControlManager* hub = Config::MyControl.get()) {
    if (hub->TutoNextMission) hub->TutoNextMission->SetActive(false);
    if (hub->TutoClickMain1) hub->TutoClickMain1->SetActive(false);
  }
  if (ke::AudioSource* a = Config::MyAudioClic.get()) a->Play();
  // Wraps from 5 back to 0. Once the missions are all won, RefreshMission moves 0 straight on to
  // 1, so the button then cycles through 1 to 5.
  Mode = Mode >= kModes - 1 ? 0 : Mode + 1;
  RefreshMission();
}

void NextMission::Light(int mode) {
  ke::Image* dots[kModes] = {Circle1.get(), Circle2.get(), Circle3.get(), Circle4.get(), Circle5.get(), Circle6.get()};
  for (int i = 0; i < kModes; ++i)
    if (dots[i]) dots[i]->sprite = i == mode ? RondOn : RondOff;
}

// No target: the arrow and the distance go, rather than point at something stale.
void NextMission::SetTarget(ke::Transform* t, const char* title, const std::string& label) {
  currentTarget = t;
  m_label = label;
  if (ke::Text* x = txtMission.get()) x->text = title;
  if (ke::Text* x = stringLine2.get()) x->text = label;
  if (imgFleche) imgFleche->gameObject->SetActive(t != nullptr);
  // Update returns early without a target and would leave the last distance on screen, so it is
  // cleared here.
  if (!t)
    if (ke::Text* x = txtDistance.get()) x->text.clear();
}

void NextMission::RefreshMission() {
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  if (Mode == 0) {
    // Stays 0 when no mission up to NbMission is unwon; a mission with no saved value counts as
    // unwon.
    int next = 0;
    for (int n = 1; n <= Config::NbMission && next == 0; ++n)
      if (ke::Prefs::GetInt("mission_" + std::to_string(n), 0) == 0) next = n;
    if (next != 0) {
      Light(0);
      // A save naming a mission the scene does not hold points nowhere.
      MissionOne* m = maps && next <= int(maps->AllMissions.size()) ? maps->AllMissions[next - 1].get() : nullptr;
      SetTarget(m ? m->transform : nullptr, "Next Mission", MissionLabel(next));
      return;
    }
    // With nothing left to win, the mode itself changes, so the dots and the next click follow on
    // from the nearest mission.
    Mode = 1;
  }
  Light(Mode);
  if (Mode == 1) {
    MissionOne* m = FindClosestMissionFromPos();
    SetTarget(m ? m->transform : nullptr, "Nearest Mission", m ? MissionLabel(m->Id) : std::string());
    return;
  }
  static const char* kLabels[] = {"Car", "Heli", "Airplane", "Boat"};
  // Mode 2 gives index 0, "Car", and mode 5 index 3, "Boat". The clamp keeps the index inside the
  // table for other values of Mode.
  SetTarget(FindClosestSpawnFromPos(Mode), "Nearest Vehicle", kLabels[std::clamp(Mode, 2, 5) - 2]);
}

MissionOne* NextMission::FindClosestMissionFromPos() const {
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  if (!maps) return nullptr;
  const glm::vec3 from = CameraMove::Position();
  MissionOne* best = nullptr;
  float bestD = 0.0f;
  for (const auto& ref : maps->AllMissions) {
    MissionOne* m = ref.get();
    if (!m) continue;
    const float d = Utils::DistanceFast(from, m->transform->position());
    if (!best || d < bestD) best = m, bestD = d;
  }
  return best;
}

ke::Transform* NextMission::FindClosestSpawnFromPos(int mode) const {
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  if (!maps) return nullptr;
  std::vector<ke::Transform*> candidates;
  for (const auto& ref : maps->AllSpawn)
    if (OfKind(ref.get(), mode)) candidates.push_back(ref->transform);
  // A mission's own spot only decides whether it qualifies; the target is the mission's transform.
  // These come after the plain spots, which therefore win a tie.
  for (const auto& ref : maps->AllMissions)
    if (ref && OfKind(ref->mySpawn.get(), mode)) candidates.push_back(ref->transform);
  const glm::vec3 from = CameraMove::Position();
  ke::Transform* best = nullptr;
  float bestD = 0.0f;
  for (ke::Transform* t : candidates) {
    const float d = Utils::DistanceFast(from, t->position());
    if (!best || d < bestD) best = t, bestD = d;
  }
  return best;
}

void NextMission::Update() {
  ke::Transform* t = currentTarget.get();
  CameraMove* cam = Config::MyCamera.get();
  if (!t || !cam) return;
  const glm::vec3 from = cam->transform->position(), to = t->position();
  if (ke::RectTransform* arrow = imgFleche.get())
    arrow->transform->SetEulerAngles(glm::vec3(0.0f, 0.0f, SignedFlatAngle(to - from, cam->transform->forward())));
  // Straight-line distance on the ground, cut to whole metres: offsets of 30 and 40 show 50m.
  // Height is ignored.
  const float d = glm::length(glm::vec2(to.x - from.x, to.z - from.z));
  if (ke::Text* x = txtDistance.get())
    x->text = "<color=orange>" + m_label + " : </color>" + std::to_string(int(d)) + "m";
}

void NextMission::Reflect() {
  ke::Registry::Class<NextMission, ke::Component>("NextMission")
      .Field("currentTarget", &NextMission::currentTarget)
      .Field("Mode", &NextMission::Mode)
      .Field("stringLine2", &NextMission::stringLine2)
      .Field("txtMission", &NextMission::txtMission)
      .Field("txtDistance", &NextMission::txtDistance)
      .Field("imgFleche", &NextMission::imgFleche)
      .Field("RondOn", &NextMission::RondOn)
      .Field("RondOff", &NextMission::RondOff)
      .Field("Circle1", &NextMission::Circle1)
      .Field("Circle2", &NextMission::Circle2)
      .Field("Circle3", &NextMission::Circle3)
      .Field("Circle4", &NextMission::Circle4)
      .Field("Circle5", &NextMission::Circle5)
      .Field("Circle6", &NextMission::Circle6)
      .Method("OnClickMode", &NextMission::OnClickMode)
      .Method("RefreshMission", &NextMission::RefreshMission);
}

}  // namespace kv
