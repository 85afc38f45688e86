/*
 * Checks terrain height sampling, the physics copy of the heights, splat layer weights and the
 * handling of unreadable pictures. SetUp encodes a tiny height map and splat map into a temporary
 * assets root, and the terrains load them by relative path when their object is activated. The
 * expected numbers follow from those few pixels and from a terrain size of 20 x 10 x 20.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/image/Png.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Terrain.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

class TerrainTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's files.
    m_root = fs::temp_directory_path() / ("kestovan-terrain-" + std::to_string(::getpid()));
    fs::create_directories(m_root / "terrain");
    ke::Engine::Get().SetAssetsRoot(m_root.string());
    // 3x3 heights; row 0 is the z = 0 edge: 0, half, full along x; row 1 all
    // full; row 2 all zero.
    const std::vector<uint16_t> h = {0, 32768, 65535, 65535, 65535, 65535, 0, 0, 0};
    std::vector<uint8_t> png;
    std::string err;
    ke::Png::EncodeGray16(h.data(), 3, 3, png, err);
    WriteBytes("terrain/h.png", png);
    // 2x2 splat: grass, sand / road+rock, nothing.
    const std::vector<uint8_t> splat = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 128, 128, 0, 0, 0, 0};
    ke::Png::EncodeRGBA8(splat.data(), 2, 2, png, err);
    WriteBytes("terrain/s.png", png);
  }
  void TearDown() override {
    // The sink of the last test refers to that test's own error list, so it must not stay
    // installed for later tests.
    ke::Log::SetSink(nullptr);
    fs::remove_all(m_root);
    EngineTest::TearDown();
  }
  void WriteBytes(const std::string& rel, const std::vector<uint8_t>& b) {
    std::ofstream(m_root / rel, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
  }
  ke::Terrain* MakeTerrain(const std::string& height, const std::string& splat) {
    ke::GameObject* go = Make("Terrain");
    // Paths and size have to be in place before activation, because that is when the pictures are
    // loaded.
    go->SetActive(false);
    go->transform->SetPosition({100, 5, 200});
    auto* t = go->AddComponent<ke::Terrain>();
    t->heightmap = height;
    t->splatmap = splat;
    t->size = {20, 10, 20};
    t->terrainLayers = {"grass", "sand", "road", "rock"};
    go->SetActive(true);
    return t;
  }
  fs::path m_root;
};

TEST_F(TerrainTest, SampleHeightFromASixteenBitPicture) {
  ke::Terrain* t = MakeTerrain("terrain/h.png", "");
  ASSERT_TRUE(t->heightField().valid());
  EXPECT_EQ(t->heightField().width, 3);
  // Three samples across 20 units lie 10 apart. At x = 105 the point is midway between 0 and half
  // height, a quarter of 10, so 2.5; at z = 215 it is midway between full and zero, so 5. The
  // results are relative to the terrain's base: its y position of 5 is not added, and the y of 999
  // in the query has no effect.
  const struct {
    float x, z, height;
  } cases[] = {
      {100, 200, 0.0f}, {110, 200, 5.0f}, {120, 200, 10.0f}, {105, 200, 2.5f},  {100, 210, 10.0f},
      {100, 220, 0.0f}, {100, 215, 5.0f}, {50, 150, 0.0f},   {500, 200, 10.0f},  // off the map: clamped
  };
  for (const auto& c : cases) EXPECT_NEAR(t->SampleHeight({c.x, 999, c.z}), c.height, 1e-3f) << c.x << "," << c.z;
  EXPECT_EQ(ke::Terrain::activeTerrain(), t);
  t->SetEnabled(false);
  EXPECT_EQ(ke::Terrain::activeTerrain(), nullptr);
}

TEST_F(TerrainTest, ThePhysicsGroundGetsTheSameHeights) {
  ke::GameObject* go = Make("Ground");
  go->SetActive(false);
  auto* t = go->AddComponent<ke::Terrain>();
  auto* collider = go->AddComponent<ke::TerrainCollider>();
  t->heightmap = "terrain/h.png";
  t->size = {20, 10, 20};
  go->SetActive(true);
  // The collider is given no picture of its own; its heights come from the terrain on the same
  // object.
  EXPECT_EQ(collider->heightField().width, 3);
  EXPECT_EQ(collider->heightField().heights, t->heightField().heights);
  EXPECT_EQ(collider->heightField().size, glm::vec3(20, 10, 20));

  ke::HeightField flat;
  flat.width = flat.depth = 2;
  flat.heights = {0.5f, 0.5f, 0.5f, 0.5f};
  // Replacing the field at run time must reach the collider too. Heights are fractions of size.y,
  // so 0.5 of 10 gives 5.
  t->SetHeightField(flat);
  EXPECT_EQ(collider->heightField().width, 2);
  EXPECT_NEAR(t->SampleHeight({7, 0, 7}), 5.0f, 1e-4f);
}

TEST_F(TerrainTest, SplatWeightsNameTheLayers) {
  ke::Terrain* t = MakeTerrain("terrain/h.png", "terrain/s.png");
  ke::SplatWeights w = t->GetSplatWeights({100, 0, 200});
  ASSERT_EQ(w.weights.size(), 4u);
  EXPECT_EQ(w.names[w.Dominant()], "grass");
  EXPECT_FLOAT_EQ(w.weights[0], 1.0f);
  EXPECT_EQ(w.names[t->GetSplatWeights({120, 0, 200}).Dominant()], "sand");
  // This corner holds 128 in both the road and rock channels. Exactly 0.5 each, not 128 / 255,
  // shows that the weights are scaled to add up to one.
  w = t->GetSplatWeights({100, 0, 220});
  EXPECT_FLOAT_EQ(w.weights[2], 0.5f);
  EXPECT_FLOAT_EQ(w.weights[3], 0.5f);
  EXPECT_EQ(t->GetSplatWeights({120, 0, 220}).Dominant(), -1);  // all zero
  // Unlike SampleHeight, which clamps to the edge, a splat query off the map names no layer.
  EXPECT_EQ(t->GetSplatWeights({0, 0, 0}).Dominant(), -1);      // off the map
}

TEST_F(TerrainTest, BadPicturesLeaveAFlatTerrainAndSayWhy) {
  std::vector<std::string> errors;
  ke::Log::SetSink([&](bool e, const std::string& l) {
    if (e) errors.push_back(l);
  });
  std::ifstream in(m_root / "terrain/h.png", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Half the file keeps the PNG signature but loses picture data, so decoding fails part way
  // rather than at the first bytes.
  bytes.resize(bytes.size() / 2);
  WriteBytes("terrain/cut.png", bytes);
  ke::Terrain* t = MakeTerrain("terrain/cut.png", "terrain/none.png");
  EXPECT_FALSE(t->heightField().valid());
  EXPECT_EQ(t->SampleHeight({110, 0, 210}), 0.0f);
  EXPECT_EQ(t->GetSplatWeights({110, 0, 210}).Dominant(), -1);
  // One message for each picture, height map first; the failed height map does not stop the splat
  // map from being tried.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("terrain height map load failed - terrain/cut.png"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("terrain splat map load failed"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace kt
