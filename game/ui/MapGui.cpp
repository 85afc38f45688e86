/*
 * Keeps the map window, its picture and its markers in step with the followed target. Awake fixes
 * the scale between world and map once, Start creates the mission icons and puts the map in its
 * small state, and Refresh then places everything each frame. OnClick and ActiveMission change the
 * window and its flags between frames. The parts share isMaxMap, ratioMap2D3D and the size of
 * myRoot, and SetWindow reads isMaxMap, so the flag must be set before the window is resized.
 */
#include "game/ui/MapGui.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/MissionMapUI.h"
#include "game/core/MissionOne.h"
#include "game/player/CameraMove.h"
#include "game/player/ControlManager.h"

namespace kv {

namespace {

void Show(ke::Component* c, bool on) {
  if (c) c->gameObject->SetActive(on);
}

void Show(const ke::Ref<ke::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// Signed angle, degrees, from `from` to `to` on the ground plane; positive
// when their cross product points up.
float SignedFlatAngle(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 a(from.x, 0.0f, from.z), b(to.x, 0.0f, to.z);
  const float la = glm::length(a), lb = glm::length(b);
  // A vector with no flat length has no direction, and dividing by it would fail; 0 leaves the
  // arrow unturned.
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives no number.
  const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  const float deg = std::acos(c) * 180.0f / glm::pi<float>();
  // For example, from +x to +z the cross product points down, so the result is -90.
  return glm::cross(a, b).y >= 0.0f ? deg : -deg;
}

}  // namespace

// Takes the smaller of the wanted size and 97% of the screen height in canvas units. With a
// minimum of 180 the wanted size is 699.84; a screen of 1080 pixels at scale 2 allows 523.8, so
// 523.8 is returned. A scale of zero or less is read as 1 to keep the division valid.
float MapGui::FullMapSize(float minSize, float screenHeight, float scale) {
  if (scale <= 0.0f) scale = 1.0f;
  return std::min(minSize * kFullMapFactor, 0.97f * screenHeight / scale);
}

// The ratio is needed by the mission markers' own start, so it is set when
// the scene wakes.
void MapGui::Awake() { ComputeSize(); }

void MapGui::ComputeSize() {
  // Runs once although Awake and Start both call it. A second run could store the centred place of
  // the full map as the window's heads-up place, which SetWindow would then restore wrongly.
  if (m_sized) return;
  m_sized = true;
  ke::Canvas* canvas = myRoot ? myRoot->canvas() : nullptr;
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  maxMapSize = FullMapSize(minMapSize, float(ke::Screen::height()), scale);
  if (ke::RectTransform* w = myRoot.get()) {
    m_anchorMin = w->anchorMin;
    m_anchorMax = w->anchorMax;
    m_pivot = w->pivot;
    m_position = w->anchoredPosition;
  }
  // Map units per metre: a full map of 523.8 gives 261.9 / 3250, about 0.0806, so a point at world
  // x = 3250 falls on the picture's edge.
  ratioMap2D3D = maxMapSize * 0.5f / kWorldHalfSize;
  if (myMap) myMap->sizeDelta = glm::vec2(maxMapSize);
}

void MapGui::PlaceMissionIcons() {
  AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  ke::GameObject* holder = missionIcons.get();
  if (!maps || !holder) return;
  // A holder already set on the controller is kept, though new icons still go under missionIcons.
  if (!maps->AllMissionMapUI) maps->AllMissionMapUI = holder;
  if (missionIcon.empty()) return;
  if (!ke::SceneLoader::TemplateExists(missionIcon)) {
    ke::Log::Error("MapGui: no mission icon template \"" + missionIcon + "\"");
    return;
  }
  for (const auto& ref : maps->AllMissions) {
    MissionOne* m = ref.get();
    // A record that already has its icon is passed over, so running this again adds no duplicates.
    if (!m || m->myMapMission) continue;
    ke::GameObject* go = ke::Instantiate(missionIcon, holder->transform);
    MissionMapUI* icon = go ? go->GetComponent<MissionMapUI>() : nullptr;
    if (!icon) continue;
    m->myMapMission = icon;
    ke::Transform* at = m->SpawnMapUI.get();
    // The icon stands at the record's SpawnMapUI point, or at the record itself when it has none.
    icon->SetPosAndId(at ? at->position() : m->transform->position(), m->Id);
    icon->SetStars(m->nbStars);
  }
}

void MapGui::Start() {
  ComputeSize();
  PlaceMissionIcons();
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get(); maps && maps->AllMissionMapUI) {
    // Markers shrink with a full map that the screen height has limited: 523.8 / 699.84 is about
    // 0.75, and 1 when the wanted size fits. The icons must exist by now, or they would keep their
    // full scale.
    const float shrink = maxMapSize / (minMapSize * kFullMapFactor);
    for (ke::Transform* t : maps->AllMissionMapUI->transform->children()) t->SetLocalScale(t->localScale() * shrink);
  }
  ActiveMission(false);
  ShowMissionMarkers(false);
  // The marker's normal size, which OnClick enlarges and Refresh returns to.
  if (car) carSizeInit = car->sizeDelta;
}

void MapGui::ShowMissionMarkers(bool on) {
  if (AirplaneMaps* maps = Config::MyAirplaneMaps.get()) Show(maps->AllMissionMapUI, on);
}

// The full map is centred on the screen, while the small window returns to the place ComputeSize
// saved.
void MapGui::SetWindow(const glm::vec2& size) {
  ke::RectTransform* w = myRoot.get();
  if (!w) return;
  w->sizeDelta = size;
  const bool full = isMaxMap;
  w->anchorMin = full ? glm::vec2(0.5f) : m_anchorMin;
  w->anchorMax = full ? glm::vec2(0.5f) : m_anchorMax;
  w->pivot = full ? glm::vec2(0.5f) : m_pivot;
  w->anchoredPosition = full ? glm::vec2(0.0f) : m_position;
}

glm::vec2 MapGui::WindowHalf() const { return myRoot ? myRoot->sizeDelta * 0.5f : glm::vec2(0.0f); }

void MapGui::ShowDestination(bool on) {
  // The parent of the distance text is switched, so whatever else sits under it goes along.
  if (textDistance) Show(textDistance->transform->parent(), on);
  Show(myDestUI.get(), on);
  Show(myLineDestUI.get(), on);
  Show(myFlecheUI.get(), on);
}

void MapGui::SetDesitination(ke::Transform* t) {
  Destination = t;
  ShowDestination(t != nullptr);
  // The distance is set at once, so a caller reading it before the next Refresh does not get that
  // of the previous destination. A null target hides the display and leaves the old distance
  // standing.
  if (t) DestinationDist = glm::length(Flat(t->position()) - Flat(CameraMove::TargetPosition()));
}

void MapGui::HideDesitination() {
  Destination = nullptr;
  ShowDestination(false);
}

void MapGui::SetStar1(ke::Transform* t) {
  Star1 = t;
  Show(Star1UI.get(), t != nullptr);
}

void MapGui::SetStar2(ke::Transform* t) {
  Star2 = t;
  Show(Star2UI.get(), t != nullptr);
}

// Folds an open map back to a small window in both cases. Starting a mission keeps the destination
// and star pins, so they may be set before this call; ending one clears them.
void MapGui::ActiveMission(bool yes) {
  isMaxMap = false;
  if (car) car->anchoredPosition = glm::vec2(0.0f);
  ShowMissionMarkers(false);
  isMission = yes;
  if (yes) {
    SetWindow(minMissionMapSize);
    return;
  }
  SetWindow(glm::vec2(minMapSize));
  SetStar1(nullptr);
  SetStar2(nullptr);
  HideDesitination();
}

void MapGui::OnClick() {
  isMaxMap = !isMaxMap;
  ControlManager* hub = Config::MyControl.get();
  if (hub) Show(hub->TutoClickMain3, false);
  if (CameraMove* cam = Config::MyCamera.get())
    if (ke::AudioSource* a = cam->GetComponent<ke::AudioSource>()) a->Play();
  if (isMaxMap) {
    SetWindow(glm::vec2(maxMapSize));
    // The small map has slid the picture off centre, and Refresh does not move it while the full
    // map is open.
    if (myMap) myMap->anchoredPosition = glm::vec2(0.0f);
    if (hub) Show(hub->TutoGPS, false);
    // Mission markers appear only outside a running mission.
    if (Config::MissionStep == 0) ShowMissionMarkers(true);
    // The marker opens at ten times its size to catch the eye, and Refresh shrinks it.
    if (car) car->sizeDelta = carSizeInit * 10.0f;
    return;
  }
  SetWindow(isMission ? minMissionMapSize : glm::vec2(minMapSize));
  if (car) {
    car->anchoredPosition = glm::vec2(0.0f);
    // Refresh shrinks the marker only on the full map, so closing early must restore its size
    // here.
    car->sizeDelta = carSizeInit;
  }
  ShowMissionMarkers(false);
}

void MapGui::Hide(bool yes) { gameObject->SetActive(!yes); }

// A marker outside the small window would float over the heads-up display.
void MapGui::PlaceMarker(ke::RectTransform* marker, const glm::vec2& local) {
  if (!marker) return;
  marker->anchoredPosition = local;
  const glm::vec2 half = WindowHalf();
  // The test looks at the marker's centre: with a window of 180, a marker at (80, -90) shows and
  // one at (100, 0) is hidden. The full map shows it in any case.
  marker->gameObject->SetActive(isMaxMap || (std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y));
}

void MapGui::Update() { Refresh(ke::Time::deltaTime); }

void MapGui::Refresh(float dt) {
  CameraMove* cam = Config::MyCamera.get();
  ke::Transform* followed = cam ? cam->target.get() : nullptr;
  const glm::vec3 P = CameraMove::TargetPosition();
  const float r = ratioMap2D3D;
  const float heading = followed ? followed->eulerAngles().y : 0.0f;
  // The player's place on the map, subtracted from the markers so that the player sits at the
  // centre of the small window. It stays zero on the full map, where the picture stands still.
  glm::vec2 offset(0.0f);
  if (isMaxMap) {
    if (car) {
      car->anchoredPosition = glm::vec2(P.x * r, P.z * r);
      // Each frame covers a share of the remaining way: from 200 towards 20, a frame of 0.02 s
      // takes 14% and gives 174.8. The clamp makes a long frame land on the size instead of
      // passing it.
      car->sizeDelta += (carSizeInit - car->sizeDelta) * std::clamp(7.0f * dt, 0.0f, 1.0f);
    }
  } else {
    if (myMap) myMap->anchoredPosition = glm::vec2(-P.x * r, -P.z * r);
    offset = glm::vec2(P.x * r, P.z * r);
  }
  if (car) car->transform->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, -heading));

  // The part of the picture under the window, in the picture's uv.
  if (ke::RawImage* pic = picture.get(); pic && maxMapSize > 0.0f) {
    const glm::vec2 half = WindowHalf();
    const glm::vec2 mapCentre = isMaxMap ? glm::vec2(0.0f) : -offset;
    // Turns the window's lower corner into picture coordinates, with 0.5 at the world origin. For
    // a window of 180, a map of 523.8 and a player at the origin, it starts at about 0.328 and
    // spans about 0.344.
    const glm::vec2 lo = (-half - mapCentre) / maxMapSize + 0.5f;
    pic->uvRect = ke::Rect{lo.x, lo.y, 2.0f * half.x / maxMapSize, 2.0f * half.y / maxMapSize};
  }

  if (ke::Transform* d = Destination.get()) {
    const glm::vec3 D = d->position();
    DestinationDist = glm::length(Flat(D) - Flat(P));
    if (ke::Text* t = textDistance.get()) t->text = std::to_string(int(DestinationDist)) + "m";
    PlaceMarker(myDestUI.get(), glm::vec2(D.x * r, D.z * r) - offset);
    if (ke::RectTransform* line = myLineDestUI.get()) {
      const float angle = std::atan2(D.z - P.z, D.x - P.x);
      float length = DestinationDist * r;
      if (!isMaxMap) {
        // Stop at the window's edge.
        const glm::vec2 half = WindowHalf(), dir(std::cos(angle), std::sin(angle));
        // Starts from the full length, so a destination inside the window ends the line before the
        // edge does. With half sizes of 150 and 60 and a direction of 45 degrees, the sides are
        // reached at about 212 and 85, so 85 is the limit.
        float exit = length;
        // A direction almost parallel to a side does not meet it, and skipping it avoids dividing
        // by nearly zero.
        if (std::fabs(dir.x) > 1e-6f) exit = std::min(exit, half.x / std::fabs(dir.x));
        if (std::fabs(dir.y) > 1e-6f) exit = std::min(exit, half.y / std::fabs(dir.y));
        length = std::max(0.0f, exit);
      }
      line->sizeDelta = glm::vec2(length, 7.0f);
      // The line starts at the player marker, so the marker must already have been placed in this
      // frame.
      if (car) line->anchoredPosition = car->anchoredPosition;
      line->transform->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, angle * 180.0f / glm::pi<float>()));
    }
    if (ke::RectTransform* arrow = myFlecheUI.get(); arrow && cam) {
      // The angle is measured against the camera's view, not the target's heading: 0 means the
      // camera looks towards the destination, and looking along +z with the destination towards +x
      // gives -90.
      const float a = SignedFlatAngle(D - P, cam->transform->forward());
      arrow->transform->SetEulerAngles(glm::vec3(0.0f, 0.0f, a));
    }
  }
  for (auto [target, pin] : {std::pair{Star1.get(), Star1UI.get()}, std::pair{Star2.get(), Star2UI.get()}}) {
    if (!target) continue;
    const glm::vec3 S = target->position();
    PlaceMarker(pin, glm::vec2(S.x * r, S.z * r) - offset);
  }
}

// Values given to maxMapSize or ratioMap2D3D before Awake are lost, since ComputeSize derives
// both; minMapSize is the one to tune.
void MapGui::Reflect() {
  ke::Registry::Class<MapGui, ke::Component>("MapGui")
      .Field("isMaxMap", &MapGui::isMaxMap)
      .Field("isMission", &MapGui::isMission)
      .Field("DestinationDist", &MapGui::DestinationDist)
      .Field("Destination", &MapGui::Destination)
      .Field("Star1", &MapGui::Star1)
      .Field("Star2", &MapGui::Star2)
      .Field("minMapSize", &MapGui::minMapSize)
      .Field("minMissionMapSize", &MapGui::minMissionMapSize)
      .Field("maxMapSize", &MapGui::maxMapSize)
      .Field("myMap", &MapGui::myMap)
      .Field("car", &MapGui::car)
      .Field("myDestUI", &MapGui::myDestUI)
      .Field("myLineDestUI", &MapGui::myLineDestUI)
      .Field("Star1UI", &MapGui::Star1UI)
      .Field("Star2UI", &MapGui::Star2UI)
      .Field("myRoot", &MapGui::myRoot)
      .Field("myFlecheUI", &MapGui::myFlecheUI)
      .Field("textDistance", &MapGui::textDistance)
      .Field("ratioMap2D3D", &MapGui::ratioMap2D3D)
      .Field("carSizeInit", &MapGui::carSizeInit)
      .Field("picture", &MapGui::picture)
      .Field("missionIcon", &MapGui::missionIcon)
      .Field("missionIcons", &MapGui::missionIcons)
      .Method("HideDesitination", &MapGui::HideDesitination)
      .Method("ActiveMission", &MapGui::ActiveMission)
      .Method("OnClick", &MapGui::OnClick)
      .Method("Hide", &MapGui::Hide);
}

}  // namespace kv
