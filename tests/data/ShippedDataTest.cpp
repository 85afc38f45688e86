// The data we ship: every template builds, every scene runs 300 frames with
// no error logged (the fixture fails a test on any error), and the world
// generator still writes exactly the committed world files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = KESTOVAN_ASSETS_DIR;

// Names are paths below the given folder, with forward slashes and no extension, the form the
// loaders take: templates/world/PlayWorld.json becomes world/PlayWorld.
std::vector<std::string> Shipped(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::recursive_directory_iterator(kAssets / dir))
    if (e.is_regular_file() && e.path().extension() == ".json")
      out.push_back(fs::relative(e.path(), kAssets / dir).replace_extension().generic_string());
  // Directory iteration has no fixed order; sorting keeps the order of the tests the same on every
  // machine.
  std::sort(out.begin(), out.end());
  return out;
}

// Test names may hold only letters, digits and underscores, so world/PlayWorld becomes
// world_PlayWorld. Two files whose names differ only in replaced characters would clash, as test
// names must be unique.
std::string TestName(const testing::TestParamInfo<std::string>& p) {
  std::string n = p.param;
  std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return n;
}

class ShippedScene : public kt::GameTest, public testing::WithParamInterface<std::string> {};

TEST_P(ShippedScene, Runs300FramesWithoutAnError) {
  ASSERT_TRUE(ke::Engine::Get().LoadSceneNow(GetParam()));
  Step(300, 0.02f);
  EXPECT_GT(ke::SceneManager::GetActiveScene()->objectCount(), 0u);
}
// The folder is listed at run time, so a new scene file gets its own test without an edit here.
INSTANTIATE_TEST_SUITE_P(Data, ShippedScene, testing::ValuesIn(Shipped("scenes")), TestName);

class ShippedTemplate : public kt::GameTest, public testing::WithParamInterface<std::string> {};

TEST_P(ShippedTemplate, Instantiates) {
  ke::GameObject* go = ke::Instantiate(GetParam());
  ASSERT_NE(go, nullptr);
  // Two steps let the new objects run as well, so an error logged after the build also fails the
  // test.
  Step(2, 0.02f);
}
INSTANTIATE_TEST_SUITE_P(Data, ShippedTemplate, testing::ValuesIn(Shipped("templates")), TestName);

// Binary mode keeps the bytes as they are. A file that can't be opened reads as empty, so a
// generated file with content but no committed twin shows up as a difference.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the generator on a copy of the layout tables and compares its output
// with the files in the tree, both ways.
TEST(WorldGenerator, ReproducesTheCommittedWorldByteForByte) {
  const fs::path src = fs::path(KESTOVAN_ASSETS_DIR).parent_path();
  const fs::path root = fs::temp_directory_path() / ("kestovan-worldgen-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "assets");
  // Only the layout tables are copied, so whatever turns up in the generated folders below was
  // written by this run.
  fs::copy(src / "assets/content", root / "assets/content", fs::copy_options::recursive);
  const std::string cmd = "python3 \"" + (src / "tools/worldgen.py").string() + "\" --root \"" + root.string() +
                          "\" > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  const char* generated[] = {"assets/terrain", "assets/templates/world"};
  std::vector<std::string> made;
  for (const char* dir : generated)
    for (auto& e : fs::recursive_directory_iterator(root / dir)) {
      if (!e.is_regular_file()) continue;
      const fs::path rel = fs::relative(e.path(), root);
      made.push_back(rel.generic_string());
      // Compared inside EXPECT_TRUE so that a mismatch prints the path and not two whole files.
      EXPECT_TRUE(Slurp(e.path()) == Slurp(src / rel)) << rel << " differs from the generator's output";
    }
  // Guards against a generator that succeeds but writes too little, since the loop above checks
  // only what it finds.
  EXPECT_GE(made.size(), 7u);
  // Hand-made files beside the generated ones are listed here.
  const std::vector<std::string> authored = {"assets/templates/world/Missions.json",
                                             "assets/templates/world/PlayWorld.json"};
  // The other direction: a committed file that the generator no longer writes would pass the first
  // loop unseen. Both sides use paths relative to their own root, so the strings match directly.
  for (const char* dir : generated)
    for (auto& e : fs::recursive_directory_iterator(src / dir)) {
      const std::string rel = fs::relative(e.path(), src).generic_string();
      const bool known = std::count(made.begin(), made.end(), rel) || std::count(authored.begin(), authored.end(), rel);
      EXPECT_TRUE(known) << rel << " is neither generated nor listed as authored";
    }
  fs::remove_all(root);
}

}  // namespace
