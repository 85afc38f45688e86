// The mission record's marker and map icon: star lighting in both
// directions, distance text rounding, and what each display step shows.
#include <gtest/gtest.h>

#include "engine/scene/SceneLoader.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MissionMapUI.h"
#include "game/ui/ManageDialog.h"
#include "game/ui/MapGui.h"
#include "tests/game/core/MissionSceneFixture.h"

namespace {

using Zone = kv::Config::AirportEnum;

// Builds one mission and wires its marker and map icon by hand, as no scene file supplies them.
// The marker shows stars through materials and the icon through sprite names, so Marker and Icon
// turn both into strings of stars and dots that can be compared directly.
class MissionOneTest : public kt::MissionSceneTest {
 public:
  void SetUp() override {
    MissionSceneTest::SetUp();
    Build({{7, Zone::City, {0, 0, 0}}}, {}, false);
    maps->StarOn = ke::Material::Load("StarOn");
    maps->StarOff = ke::Material::Load("StarOff");
    maps->sStarOn = "sStarOn";
    maps->sStarOff = "sStarOff";
    m = Mission(7);
    ui = Make("Marker");
    m->AllUI = ui;
    auto text = [&](const char* name) {
      ke::GameObject* go = Make(name);
      go->transform->SetParent(ui->transform, false);
      return go->AddComponent<ke::TextMesh>();
    };
    m->NameUI = text("Name");
    m->DescUI = text("Desc");
    m->DistanceUI = text("Distance");
    // The loop goes over the addresses of the fields, so each assignment fills the mission's own
    // reference and not a copy.
    for (auto* r : {&m->Stars1UI, &m->Stars2UI, &m->Stars3UI}) *r = Make("Star")->AddComponent<ke::MeshRenderer>();
    ke::GameObject* icon = Make("Icon");
    map = icon->AddComponent<kv::MissionMapUI>();
    map->Id = Make("IconId")->AddComponent<ke::Text>();
    for (auto* s : {&map->Star1, &map->Star2, &map->Star3}) *s = Make("IconStar")->AddComponent<ke::Image>();
    // Links the icon to the mission, which is how one Reset reaches both displays.
    m->myMapMission = map;
  }
  std::string Marker() {
    std::string out;
    // The order is that of the fields, first to third. A star with no material, or with any other
    // than StarOn, reads as a dot.
    for (auto* r : {m->Stars1UI.get(), m->Stars2UI.get(), m->Stars3UI.get()})
      out += r->sharedMaterial() && r->sharedMaterial()->name == "StarOn" ? '*' : '.';
    return out;
  }
  std::string Icon() {
    std::string out;
    for (auto* s : {map->Star1.get(), map->Star2.get(), map->Star3.get()}) out += s->sprite == "sStarOn" ? '*' : '.';
    return out;
  }
  kv::MissionOne* m = nullptr;
  kv::MissionMapUI* map = nullptr;
  ke::GameObject* ui = nullptr;
};

// The marker fills from its third star and the icon from its first, so one star reads "..*" on one
// and "*.." on the other. Outside 0 to 3 the two part ways: the marker lights all three stars and
// the icon none.
TEST_F(MissionOneTest, StarsLightFromOppositeEndsOnMarkerAndIcon) {
  struct Case {
    int stars;
    const char* marker;
    const char* icon;
  } cases[] = {{0, "...", "..."}, {1, "..*", "*.."}, {2, ".**", "**."}, {3, "***", "***"},
               {4, "***", "..."}, {-1, "***", "..."}};
  for (const Case& c : cases) {
    m->Reset(true, c.stars);
    EXPECT_EQ(Marker(), c.marker) << c.stars;
    EXPECT_EQ(Icon(), c.icon) << c.stars;
  }
}

TEST_F(MissionOneTest, TitleAndDistanceTexts) {
  // The texts are written on waking; the fixture wires them after, so wake a fresh copy.
  ke::GameObject* copy = ke::Instantiate(m->gameObject);
  // From here on m is the copy, whose texts were written with the references already in place.
  m = copy->GetComponent<kv::MissionOne>();
  ASSERT_TRUE(m && m->NameUI);
  EXPECT_EQ(m->NameUI->text, "MISSION\n<size=200>#7</size>");
  struct Case {
    float metres;
    const char* text;
  } cases[] = {{12.5f, "12m"}, {13.5f, "14m"}, {12.49f, "12m"}, {0.0f, "0m"}, {1234.6f, "1235m"}};
  // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Rounding halves up would
  // fail the first case.
  for (const Case& c : cases) EXPECT_EQ(kv::MissionOne::DistanceText(c.metres), c.text) << c.metres;
}

TEST_F(MissionOneTest, DisplayStepsShowDistanceOrDescriptionOnlyWhenOffered) {
  m->Reset(false, 2);
  EXPECT_FALSE(ui->activeSelf());
  EXPECT_EQ(Icon(), "**.");  // the icon shows its stars even when not offered
  // Asking for the description must not bring back the marker of a mission that is not offered.
  m->ChangeDisplay(2);
  EXPECT_FALSE(ui->activeSelf());

  m->Reset(true, 0);
  m->ChangeDisplay(1);
  EXPECT_TRUE(ui->activeSelf());
  EXPECT_TRUE(m->DistanceUI->gameObject->activeSelf());
  EXPECT_FALSE(m->DescUI->gameObject->activeSelf());
  m->ChangeDisplay(2);
  EXPECT_FALSE(m->DistanceUI->gameObject->activeSelf());
  EXPECT_TRUE(m->DescUI->gameObject->activeSelf());
  m->ChangeDisplay(0);  // the spot hides its whole group; the marker itself is left alone
  EXPECT_TRUE(ui->activeSelf());
}

TEST_F(MissionOneTest, MapIconShowsTheNumberAtTheScaledPosition) {
  // The scene's map gives the scale: the full map's side over the 6500 m square.
  auto* dialogs = Make("Dialogs")->AddComponent<kv::ManageDialog>();
  auto* gui = Make("Map")->AddComponent<kv::MapGui>();
  dialogs->myMap = gui;
  // With a map size of zero the ratio and both coordinates would be zero, and the comparisons
  // below would pass without proving anything.
  ASSERT_GT(gui->maxMapSize, 0.0f);
  // Half the map's side over half the square's. For a side of 650 the ratio would be 0.1 and the
  // point below would land at (10, -20).
  const float r = gui->maxMapSize * 0.5f / 3250.0f;
  ASSERT_FLOAT_EQ(gui->ratioMap2D3D, r);
  map->SetPosAndId({100, 50, -200}, 7);
  EXPECT_EQ(map->Id->text, "7");
  const glm::vec3 at = map->transform->localPosition();
  // World x stays x and world z becomes the map's y. The height of 50 is dropped, which leaves the
  // icon flat at z = 0.
  EXPECT_FLOAT_EQ(at.x, 100 * r);
  EXPECT_FLOAT_EQ(at.y, -200 * r);
  EXPECT_EQ(at.z, 0.0f);
}

}  // namespace
