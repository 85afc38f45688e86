// The heads-up map and the next-mission compass on the shipped play scene:
// the projection and the full map's size, small / full / mission formats,
// the destination with its distance and the star pins, and the compass's
// modes, labels and targets.
#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MissionMapUI.h"
#include "game/core/Utils.h"
#include "game/player/CameraMove.h"
#include "game/ui/MapGui.h"
#include "game/ui/NextMission.h"
#include "tests/game/ui/ResultSceneFixture.h"

namespace {

using ke::Prefs;
using kv::Config;

class MapCompassTest : public kt::ResultSceneTest {
 protected:
  void SetUp() override {
    kt::ResultSceneTest::SetUp();
    Load();
    map = dialogs->myMap.get();
    compass = dialogs->MyNextMission.get();
    ASSERT_TRUE(map && compass) << "the play scene carries its map and compass";
  }
  glm::vec2 Local(const ke::Ref<ke::RectTransform>& rt) const {
    return rt->anchoredPosition;  // from the window's centre
  }
  static bool Shown(ke::Component* c) { return c && c->gameObject->activeInHierarchy(); }
  // A marker object at a flat offset from what the camera follows.
  ke::Transform* Place(const char* name, float dx, float dz) {
    ke::GameObject* go = Make(name);
    const glm::vec3 p = kv::CameraMove::TargetPosition();
    go->transform->SetPosition(glm::vec3(p.x + dx, p.y + 30.0f, p.z + dz));
    return go->transform;
  }

  kv::MapGui* map = nullptr;
  kv::NextMission* compass = nullptr;
};

TEST_F(MapCompassTest, FullMapSizeByScreenAndTheSharedProjection) {
  struct Case {
    float minSize, screenHeight, scale, want;
  };
  const Case cases[] = {
      {180, 1080, 1, 699.84f},  // the nominal full map fits
      {180, 600, 1, 582.0f},    // a short screen limits it
      {150, 1200, 2, 582.0f},   // in canvas units
  };
  for (const Case& c : cases) EXPECT_NEAR(kv::MapGui::FullMapSize(c.minSize, c.screenHeight, c.scale), c.want, 0.01f);

  ASSERT_GT(map->maxMapSize, 0.0f);
  EXPECT_FLOAT_EQ(map->ratioMap2D3D, map->maxMapSize * 0.5f / 3250.0f);
  EXPECT_EQ(map->myMap->sizeDelta, glm::vec2(map->maxMapSize));
  // The world's east edge is the picture's right edge.
  EXPECT_FLOAT_EQ(3250.0f * map->ratioMap2D3D, map->maxMapSize * 0.5f);
}

TEST_F(MapCompassTest, SmallMapSlidesUnderTheMarkerAndATapShowsTheFullMap) {
  Step(2);
  const glm::vec3 P = kv::CameraMove::TargetPosition();
  const float r = map->ratioMap2D3D;
  EXPECT_EQ(map->myRoot->sizeDelta, glm::vec2(map->minMapSize));
  EXPECT_NEAR(Local(map->myMap).x, -P.x * r, 1e-3f);
  EXPECT_NEAR(Local(map->myMap).y, -P.z * r, 1e-3f);
  EXPECT_EQ(Local(map->car), glm::vec2(0.0f));
  // The window shows the part of the picture under it.
  const ke::Rect uv = map->picture->uvRect;
  EXPECT_NEAR(uv.x + uv.width * 0.5f, 0.5f + P.x * r / map->maxMapSize, 1e-4f);
  EXPECT_NEAR(uv.width, map->minMapSize / map->maxMapSize, 1e-4f);

  dialogs->OnClickMapBT();
  EXPECT_TRUE(map->isMaxMap);
  EXPECT_EQ(map->myRoot->sizeDelta, glm::vec2(map->maxMapSize));
  EXPECT_EQ(map->car->sizeDelta, map->carSizeInit * 10.0f);
  EXPECT_FALSE(Shown(dialogs->RankBadge.get() ? dialogs->RankBadge->transform : nullptr));
  Step(1);
  EXPECT_NEAR(Local(map->car).x, P.x * r, 1e-2f);
  EXPECT_NEAR(Local(map->car).y, P.z * r, 1e-2f);
  EXPECT_EQ(Local(map->myMap), glm::vec2(0.0f));
  const float grown = map->car->sizeDelta.x;
  Simulate(1.0f);
  EXPECT_LT(map->car->sizeDelta.x, grown) << "the marker shrinks back";
  EXPECT_NEAR(map->car->sizeDelta.x, map->carSizeInit.x, 0.05f * map->carSizeInit.x);

  dialogs->OnClickMapBT();
  EXPECT_FALSE(map->isMaxMap);
  EXPECT_EQ(map->myRoot->sizeDelta, glm::vec2(map->minMapSize));
  EXPECT_EQ(map->car->sizeDelta, map->carSizeInit);
  EXPECT_EQ(Local(map->car), glm::vec2(0.0f));
}

TEST_F(MapCompassTest, FullMapShowsAnIconPerMissionInFreeRoamOnly) {
  ASSERT_TRUE(maps->AllMissionMapUI);
  const float r = map->ratioMap2D3D;
  for (const auto& m : maps->AllMissions) {
    SCOPED_TRACE(m->Id);
    ASSERT_TRUE(m->myMapMission) << "every record has its icon on the map";
    EXPECT_EQ(m->myMapMission->Id->text, std::to_string(m->Id));
    const glm::vec3 at = m->SpawnMapUI ? m->SpawnMapUI->position() : m->transform->position();
    const glm::vec3 local = m->myMapMission->transform->localPosition();
    EXPECT_NEAR(local.x, at.x * r, 1e-3f);
    EXPECT_NEAR(local.y, at.z * r, 1e-3f);
  }
  EXPECT_FALSE(maps->AllMissionMapUI->activeInHierarchy()) << "hidden on the small map";
  dialogs->OnClickMapBT();
  EXPECT_TRUE(maps->AllMissionMapUI->activeInHierarchy());
  Step(1);  // laid out once shown: each icon keeps its own place
  for (const auto& m : maps->AllMissions) {
    const glm::vec3 at = m->SpawnMapUI ? m->SpawnMapUI->position() : m->transform->position();
    auto* icon = m->myMapMission->GetComponent<ke::RectTransform>();
    ke::Rect box = kv::Utils::GetScreenCoordinates(icon);
    auto* area = map->myMap.get();
    ke::Rect whole = kv::Utils::GetScreenCoordinates(area);
    const float scale = whole.width / map->maxMapSize;  // screen pixels per map unit
    EXPECT_NEAR(box.center().x - whole.center().x, at.x * r * scale, 1.0f) << m->Id;
    EXPECT_NEAR(box.center().y - whole.center().y, at.z * r * scale, 1.0f) << m->Id;
  }
  dialogs->OnClickMapBT();
  EXPECT_FALSE(maps->AllMissionMapUI->activeInHierarchy());
  Config::MissionStep = 1;  // during a mission the full map shows no mission icons
  dialogs->OnClickMapBT();
  EXPECT_TRUE(map->isMaxMap);
  EXPECT_FALSE(maps->AllMissionMapUI->activeInHierarchy());
}

TEST_F(MapCompassTest, MissionFormatDestinationDistanceAndStarPins) {
  map->ActiveMission(true);
  EXPECT_EQ(map->myRoot->sizeDelta, map->minMissionMapSize);
  ke::Transform* dest = Place("Destination", 1800.0f, 2400.0f);  // 3 km away on the ground plane
  map->SetDesitination(dest);
  EXPECT_NEAR(map->DestinationDist, 3000.0f, 0.05f);
  EXPECT_TRUE(Shown(map->myFlecheUI.get()));
  EXPECT_TRUE(Shown(map->textDistance.get()));
  Step(1);
  EXPECT_EQ(map->textDistance->text, "3000m");
  EXPECT_NEAR(map->myLineDestUI->transform->localEulerAngles().z, std::atan2(400.0f, 300.0f) * 180.0f / 3.14159265f,
              0.05f);
  EXPECT_FALSE(Shown(map->myDestUI.get())) << "3 km is outside the mission window";
  // The line stops at the window's edge (here its top, 60 units up at 0.8 of its length).
  EXPECT_NEAR(map->myLineDestUI->sizeDelta.x, map->minMissionMapSize.y * 0.5f / 0.8f, 0.01f);

  // A tap during a mission: the full map, then back to the mission format.
  dialogs->OnClickMapBT();
  Step(1);
  const float r = map->ratioMap2D3D;
  const glm::vec3 D = dest->position();
  EXPECT_TRUE(Shown(map->myDestUI.get()));
  EXPECT_NEAR(Local(map->myDestUI).x, D.x * r, 1e-2f);
  EXPECT_NEAR(Local(map->myDestUI).y, D.z * r, 1e-2f);
  EXPECT_NEAR(map->myLineDestUI->sizeDelta.x, 3000.0f * r, 1e-2f);
  dialogs->OnClickMapBT();
  EXPECT_EQ(map->myRoot->sizeDelta, map->minMissionMapSize);

  // Star pins follow their own targets; dropping one leaves the other.
  ke::Transform* s1 = Place("StarA", 10.0f, 0.0f);
  ke::Transform* s2 = Place("StarB", -20.0f, 5.0f);
  map->SetStar1(s1);
  map->SetStar2(s2);
  map->SetStar1(nullptr);
  EXPECT_FALSE(Shown(map->Star1UI.get()));
  Step(1);
  s2->SetPosition(s2->position() + glm::vec3(-10.0f, 0.0f, 0.0f));
  Step(1);
  const glm::vec3 P = kv::CameraMove::TargetPosition(), S = s2->position();
  EXPECT_TRUE(Shown(map->Star2UI.get()));
  EXPECT_NEAR(Local(map->Star2UI).x, (S.x - P.x) * r, 1e-2f);
  EXPECT_NEAR(Local(map->Star2UI).y, (S.z - P.z) * r, 1e-2f);

  // Leaving the mission clears the destination and the pins.
  map->ActiveMission(false);
  EXPECT_EQ(map->myRoot->sizeDelta, glm::vec2(map->minMapSize));
  EXPECT_FALSE(map->Destination);
  EXPECT_FALSE(map->Star2);
  EXPECT_FALSE(Shown(map->myFlecheUI.get()));
  EXPECT_FALSE(Shown(map->textDistance.get()));
  EXPECT_FALSE(Shown(map->Star2UI.get()));
}

TEST_F(MapCompassTest, CompassModesLabelsAndTargets) {
  struct Case {
    const char* name;
    int won;  // missions 1..won saved as won
    const char* title;
    const char* label;
  };
  const int total = Config::NbMission;
  const Case cases[] = {
      {"nothing won", 0, "Next Mission", "#01"},
      {"six won", 6, "Next Mission", "#07"},
      {"eleven won", 11, "Next Mission", "#12"},
      {"all won", total, "Nearest Mission", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 1; n <= total; ++n) Prefs::SetInt("mission_" + std::to_string(n), n <= c.won ? 1 : 0);
    compass->gameObject->SetActive(false);
    compass->gameObject->SetActive(true);  // shown again: back to the first mode
    EXPECT_EQ(compass->txtMission->text, c.title);
    if (c.label) {
      EXPECT_EQ(compass->Mode, 0);
      EXPECT_EQ(compass->stringLine2->text, c.label);
      ASSERT_LE(c.won + 1, int(maps->AllMissions.size()));
      EXPECT_EQ(compass->currentTarget.get(), maps->AllMissions[c.won]->transform);
      EXPECT_EQ(compass->Circle1->sprite, compass->RondOn);
    } else {
      EXPECT_EQ(compass->Mode, 1);
      kv::MissionOne* nearest = compass->FindClosestMissionFromPos();
      ASSERT_TRUE(nearest);
      EXPECT_EQ(compass->currentTarget.get(), nearest->transform);
      EXPECT_EQ(compass->stringLine2->text, kv::NextMission::MissionLabel(nearest->Id));
      EXPECT_EQ(compass->Circle2->sprite, compass->RondOn);
      EXPECT_EQ(compass->Circle1->sprite, compass->RondOff);
    }
  }

  // From "Nearest Mission" the taps go through the vehicle kinds and back.
  const char* kinds[] = {"Car", "Heli", "Airplane", "Boat"};
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    compass->OnClickMode();
    EXPECT_EQ(compass->txtMission->text, "Nearest Vehicle");
    EXPECT_EQ(compass->stringLine2->text, kind);
  }
  compass->OnClickMode();
  EXPECT_EQ(compass->Mode, 1) << "mode 0 with every mission won falls through";
}

TEST_F(MapCompassTest, CompassDistanceLabelAndANextMissionTheSceneLacks) {
  for (int n = 1; n <= Config::NbMission; ++n) Prefs::SetInt("mission_" + std::to_string(n), 0);
  compass->RefreshMission();
  ASSERT_TRUE(compass->currentTarget);
  Step(1);
  const glm::vec3 cam = kv::CameraMove::Position(), to = compass->currentTarget->position();
  const int d = int(std::hypot(to.x - cam.x, to.z - cam.z));
  EXPECT_EQ(compass->txtDistance->text, "<color=orange>#01 : </color>" + std::to_string(d) + "m");
  EXPECT_TRUE(Shown(compass->imgFleche.get()));

  // A save whose next mission is beyond the scene's records points nowhere.
  const int held = int(maps->AllMissions.size());
  for (int n = 1; n <= held; ++n) Prefs::SetInt("mission_" + std::to_string(n), 1);
  Config::NbMission = held + 1;
  compass->RefreshMission();
  EXPECT_EQ(compass->stringLine2->text, kv::NextMission::MissionLabel(held + 1));
  EXPECT_FALSE(compass->currentTarget);
  EXPECT_FALSE(Shown(compass->imgFleche.get()));
  EXPECT_TRUE(compass->txtDistance->text.empty());
  Step(2);  // no target: nothing to follow, nothing logged
}

}  // namespace
