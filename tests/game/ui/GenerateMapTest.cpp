// The mission map picture: its projection and rounding, the crosses at the
// edges, and the file drawn from the shipped scene's missions.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/image/Png.h"
#include "engine/image/Texture2D.h"
#include "engine/storage/DataPaths.h"
#include "game/ui/GenerateMap.h"
#include "tests/game/ui/ResultSceneFixture.h"

namespace {

using kv::GenerateMap;

class GenerateMapTest : public kt::ResultSceneTest {
 protected:
  void SetUp() override {
    kt::ResultSceneTest::SetUp();
    // The picture goes next to the data folder: both under a fresh temporary folder.
    root = ke::DataPaths::MakeTempDir("kestovan-map-");
    std::filesystem::create_directories(root + "/data");
    ke::DataPaths::SetPersistentDataPathForTests(root + "/data");
  }
  // The error_code overload keeps a folder that cannot be removed from throwing out of the
  // tear-down.
  void TearDown() override {
    ke::DataPaths::SetPersistentDataPathForTests("");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    kt::ResultSceneTest::TearDown();
  }
  // One frame runs before the tool is returned, so its size, ratio and picture are ready to be
  // read.
  GenerateMap* Tool() {
    auto* tool = Make("GenerateMap")->AddComponent<GenerateMap>();
    Step(1);
    return tool;
  }
  // A pixel counts as red above half strength, so the transparent starting picture counts as 0.
  static int Red(const GenerateMap* t, int x, int y) { return t->myMiniMap->GetPixel(x, y).r > 0.5f ? 1 : 0; }
  int RedCount(const GenerateMap* t) const {
    int n = 0;
    for (int y = 0; y < t->sizePNG; ++y)
      for (int x = 0; x < t->sizePNG; ++x) n += Red(t, x, y);
    return n;
  }
  std::string root;
};

TEST_F(GenerateMapTest, ProjectionRoundsHalvesToEven) {
  // The world's 6500 units span 512 pixels with world 0 in the middle. For 3250 that is 256 + 256
  // = 512, one past the last pixel, 511, so callers must still check the range.
  const float r = 512.0f / 6500.0f;
  struct Case {
    float v, ratio;
    int size, want;
  };
  // Ratio 1 with size 0 leaves the rounding alone: 0.5 goes to 0, while 1.5 and 2.5 both go to 2.
  const Case cases[] = {
      {0, r, 512, 256}, {3250, r, 512, 512}, {-3250, r, 512, 0}, {0.5f, 1, 0, 0},
      {1.5f, 1, 0, 2},  {2.5f, 1, 0, 2},     {-0.5f, 1, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GenerateMap::Project(c.v, c.ratio, c.size), c.want) << c.v;
}

TEST_F(GenerateMapTest, CrossesStayInsideThePictureAndAccumulate) {
  GenerateMap* t = Tool();
  ASSERT_EQ(t->sizePNG, 512);
  EXPECT_FLOAT_EQ(t->ratioMap2D3D, 512.0f / 6500.0f);
  EXPECT_EQ(t->myMiniMap->GetPixel(10, 10).a, 0.0f) << "transparent at start";
  // A cross is its centre and four direct neighbours, five pixels in all.
  t->DrawCross(256, 256);
  EXPECT_EQ(RedCount(t), 5);
  for (auto [x, y] : {std::pair{256, 256}, {255, 256}, {257, 256}, {256, 255}, {256, 257}}) EXPECT_EQ(Red(t, x, y), 1);
  t->DrawCross(512, 100);  // the world's east edge: only the neighbour inside
  EXPECT_EQ(RedCount(t), 6);
  EXPECT_EQ(Red(t, 511, 100), 1);
  // In the corner the centre and two arms, (1, 0) and (0, 1), are inside, which takes the count
  // from 6 to 9.
  t->DrawCross(0, 0);
  EXPECT_EQ(RedCount(t), 9);
}

TEST_F(GenerateMapTest, WritesTheShippedMissionsNextToTheDataFolder) {
  Load();
  ASSERT_FALSE(maps->AllMissions.empty());
  GenerateMap* t = Make("GenerateMap")->AddComponent<GenerateMap>();
  // The parent must be set before the frame below, in which the tool gathers the positions. Taking
  // the first mission's parent relies on all missions being its children, which the size
  // comparison checks.
  t->AllMissions = maps->AllMissions.front()->transform->parent()->gameObject;
  Step(1);
  EXPECT_EQ(t->allLevelPositions.size(), maps->AllMissions.size());
  ASSERT_TRUE(t->OnClickGenerate());
  const std::string path = root + "/Minimap.png";
  ASSERT_TRUE(std::filesystem::exists(path));
  std::vector<uint8_t> bytes, rgba;
  std::string err;
  int w = 0, h = 0;
  ASSERT_TRUE(ke::Png::ReadFile(path, bytes, err)) << err;
  ASSERT_TRUE(ke::Png::DecodeRGBA8(bytes.data(), bytes.size(), w, h, rgba, err)) << err;
  ASSERT_EQ(w, 512);
  ASSERT_EQ(h, 512);
  // Every mission's own pixel is red; the file's top row is the north edge.
  for (const auto& m : maps->AllMissions) {
    const glm::vec3 p = m->transform->position();
    const int x = GenerateMap::Project(p.x, t->ratioMap2D3D, 512), y = GenerateMap::Project(p.z, t->ratioMap2D3D, 512);
    // A mission projected outside the picture has no pixel of its own to look up.
    if (x < 0 || y < 0 || x >= 512 || y >= 512) continue;
    // Texture y counts up from the south edge and file rows count down from the north, so y = 0 is
    // read from row 511. Each pixel takes four bytes, with red at i and alpha at i + 3.
    const size_t i = (size_t(511 - y) * 512 + size_t(x)) * 4;
    EXPECT_EQ(rgba[i], 255);
    EXPECT_EQ(rgba[i + 3], 255);
  }
  // Crosses of close missions can overlap, so the count is compared with itself and not with five
  // per mission.
  const int first = RedCount(t);
  ASSERT_TRUE(t->OnClickGenerate());  // again: same crosses, same file replaced
  EXPECT_EQ(RedCount(t), first);
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
