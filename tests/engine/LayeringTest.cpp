// Includes inside engine/ point down the layer order written in
// engine/CMakeLists.txt; a folder may include its own layer or any below.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(EngineLayering, IncludesPointDownOnly) {
  // scene, reflect and time are one object model and share a layer.
  const std::map<std::string, int> layer = {
      {"core", 0},   {"input", 1},  {"storage", 1}, {"scene", 2},   {"reflect", 2},
      {"time", 2},   {"image", 3},  {"device", 3},  {"physics", 4}, {"render", 5},
      {"anim", 6},   {"audio", 6},  {"ui", 6},      {"net", 4},     {"services", 4},
  };
  const fs::path engine = fs::path(KESTOVAN_ASSETS_DIR).parent_path() / "engine";
  const std::regex include(R"re(#include "engine/([a-z]+)/)re");
  int files = 0;
  for (auto& e : fs::recursive_directory_iterator(engine)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string folder = fs::relative(e.path(), engine).begin()->string();
    if (!layer.count(folder)) continue;  // the registration list at the top sees everything
    ++files;
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string to = m[1];
      ASSERT_TRUE(layer.count(to)) << e.path() << " includes an unknown folder " << to;
      EXPECT_LE(layer.at(to), layer.at(folder)) << fs::relative(e.path(), engine) << ": " << line;
    }
  }
  EXPECT_GT(files, 100);
}

}  // namespace
