// Damaged and hostile data files, each loaded through the public loader the
// game uses: every one is refused with a message saying why, nothing is left
// behind, and the next good load still works.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/HeightField.h"
#include "engine/core/Log.h"
#include "engine/render/Terrain.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/DataPaths.h"
#include "tests/support/EngineFixture.h"

using namespace ke;
namespace fs = std::filesystem;

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Children nested `levels` deep below one root.
std::string NestedScene(int levels) {
  // Each level opens an object and its children array, and each "]}" closes one such pair; the
  // innermost child is an empty object. The last "]}" closes the objects array and the document.
  return R"({"objects": [)" + Repeat(R"({"name": "n", "children": [)", levels) + "{}" + Repeat("]}", levels) + "]}";
}

// A PNG header claiming a picture of w x h 16-bit grey; the pixels are never reached.
std::vector<uint8_t> PngHeader(uint32_t w, uint32_t h) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // PNG stores numbers with the high byte first, so 13 becomes 0, 0, 0, 13.
  auto put32 = [&](uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
  };
  // The chunk type sits in the same buffer as the data because the checksum covers both, but not
  // the length in front of them.
  std::vector<uint8_t> ihdr = {'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(uint8_t(v >> s));
  // Bit depth 16, colour type 0 for grey, then the compression, filter and interlace methods, all
  // 0.
  ihdr.insert(ihdr.end(), {16, 0, 0, 0, 0});
  uint32_t crc = 0xffffffffu;  // CRC-32 as PNG defines it
  for (uint8_t b : ihdr) {
    crc ^= b;
    // Handles one bit per round: 0 - (crc & 1) is all ones when the low bit is set and zero
    // otherwise, so the polynomial is mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  // The length counts only the data: 4 bytes of width, 4 of height and 5 single bytes, without the
  // 4 bytes of the type.
  put32(13);
  out.insert(out.end(), ihdr.begin(), ihdr.end());
  put32(~crc);
  return out;
}

// Gives each test its own assets root with one good scene, template and animator, and collects
// error lines in errors. The members are public because the lambdas in the case table call Write
// through a HostileDataTest reference, which protected access would not allow from a derived test
// class.
class HostileDataTest : public kt::EngineTest {
 public:
  void SetUp() override {
    kt::EngineTest::SetUp();
    root = DataPaths::MakeTempDir("kestovan-hostile-");
    for (const char* d : {"scenes", "templates", "animators", "terrain"}) fs::create_directories(root + "/" + d);
    Engine::Get().SetAssetsRoot(root);
    // Templates and controllers are cached by static classes, so entries from an earlier test
    // could stand in for the files written below.
    SceneLoader::ClearTemplateCache();
    AnimatorController::ClearCache();
    // The scene places a template, so a good load exercises the template path too.
    Write("scenes/Good.json", R"({"objects": [{"name": "Keeper", "children": [{"template": "Good"}]}]})");
    Write("templates/Good.json", R"({"name": "Part", "layer": 5})");
    Write("animators/Good.json", R"({"layers": [{"states": [{"name": "Idle"}]}]})");
    Log::SetSink([this](bool isError, const std::string& line) {
      if (isError) errors.push_back(line);
    });
  }
  void TearDown() override {
    // The sink captures this fixture and must be gone before the fixture is destroyed.
    Log::SetSink(nullptr);
    SceneLoader::ClearTemplateCache();
    AnimatorController::ClearCache();
    std::error_code ec;
    // With an error code, a directory that cannot be removed does not throw out of the teardown.
    fs::remove_all(root, ec);
    kt::EngineTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& text) {
    // An existing file is replaced, which lets each case reuse the name Bad.json.
    std::ofstream(root + "/" + rel, std::ios::binary) << text;
  }
  void WriteBytes(const std::string& rel, const std::vector<uint8_t>& b) {
    std::ofstream(root + "/" + rel, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  }
  // The good scene is loaded and whole.
  void ExpectGoodSceneLoads() {
    // Messages from an earlier refusal must not count against this load.
    errors.clear();
    ASSERT_TRUE(Engine::Get().LoadSceneNow("Good"));
    GameObject* keeper = GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    ASSERT_EQ(keeper->transform->childCount(), 1u);
    EXPECT_EQ(keeper->transform->GetChild(0)->gameObject->layer, 5);
    EXPECT_EQ(Engine::Get().activeScene()->rootObjects().size(), 1u);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }

  std::string root;
  std::vector<std::string> errors;
};

TEST_F(HostileDataTest, HostileScenesAreRefusedWithTheirReason) {
  // Each reason is a piece of the single error line expected for that case. The layer 4294967301
  // is 2^32 + 5: cut to 32 bits it would become a valid 5, so the range has to be checked on the
  // full value.
  const struct {
    const char* name;
    std::function<void(HostileDataTest&)> write;  // writes scenes/Bad.json and what it needs
    const char* reason;
  } cases[] = {
      {"name not a string", [](auto& t) { t.Write("scenes/Bad.json", R"({"objects": [{"name": 5}]})"); },
       "\"name\" must be a string"},
      {"template not a string", [](auto& t) { t.Write("scenes/Bad.json", R"({"objects": [{"template": [1]}]})"); },
       "\"template\" must be a string"},
      {"layer past 32 bits", [](auto& t) { t.Write("scenes/Bad.json", R"({"objects": [{"layer": 4294967301}]})"); },
       "layer must be 0..31"},
      {"layer 32", [](auto& t) { t.Write("scenes/Bad.json", R"({"objects": [{"layer": 32}]})"); },
       "layer must be 0..31"},
      {"integer field 1e300",
       [](auto& t) {
         // 1e300 is a valid JSON number and fits a double, but lies far outside the range of an
         // integer field.
         t.Write("scenes/Bad.json", R"({"objects": [{"components": [{"class": "Text", "fontSize": 1e300}]}]})");
       },
       "Text.fontSize: integer out of range"},
      {"float field 1e300",
       [](auto& t) {
         // The largest float is about 3.4e38, so the value would become infinity if it were simply
         // narrowed.
         t.Write("scenes/Bad.json", R"({"objects": [{"components": [{"class": "Rigidbody", "mass": 1e300}]}]})");
       },
       "Rigidbody.mass: number out of range for a float"},
      {"animation event not an object",
       [](auto& t) {
         t.Write("scenes/Bad.json",
                 R"({"objects": [{"components": [{"class": "Animation", "clips": [{"name": "a", "events": [5]}]}]}]})");
       },
       "events[0]: expected an object"},
      {"children 30000 deep", [](auto& t) { t.Write("scenes/Bad.json", NestedScene(30000)); }, "nested deeper than"},
      {"children 300 deep", [](auto& t) { t.Write("scenes/Bad.json", NestedScene(300)); },
       "objects nest deeper than 256 levels"},
      {"templates placing ten of the next, seven levels",
       [](auto& t) {
         // Bomb0 to Bomb6 each place ten of the next, which would make ten million Bomb7 objects
         // from a few small files. The nesting is only eight templates deep, below the limit of
         // 16, so the object count has to stop it. Nine entries end in a comma and the tenth is
         // written without one.
         for (int level = 0; level < 7; ++level)
           t.Write("templates/Bomb" + std::to_string(level) + ".json",
                   R"({"children": [)" +
                       Repeat(R"({"template": "Bomb)" + std::to_string(level + 1) + R"("},)", 9) +
                       R"({"template": "Bomb)" + std::to_string(level + 1) + R"("}]})");
         t.Write("templates/Bomb7.json", "{}");
         t.Write("scenes/Bad.json", R"({"objects": [{"template": "Bomb0"}]})");
       },
       "more than 65536 objects in one load"},
      {"template placing itself",
       [](auto& t) {
         // One child per level keeps the object count low, so here it is the nesting limit that
         // ends the recursion.
         t.Write("templates/Self.json", R"({"children": [{"template": "Self"}]})");
         t.Write("scenes/Bad.json", R"({"objects": [{"template": "Self"}]})");
       },
       "templates nest deeper than 16 levels"},
      {"truncated file", [](auto& t) { t.Write("scenes/Bad.json", R"({"objects": [{"name": "A", "chil)"); },
       "not valid JSON"},
      {"empty file", [](auto& t) { t.Write("scenes/Bad.json", ""); }, "empty file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading the good scene first puts Keeper in place for the checks below and, from the second
    // case on, proves that the previous refusal did no lasting harm.
    ExpectGoodSceneLoads();
    c.write(*this);
    errors.clear();
    EXPECT_FALSE(Engine::Get().LoadSceneNow("Bad"));
    // Exactly one line: a refusal must neither be silent nor repeat itself at several levels.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Scene load failed - "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(".json"), std::string::npos) << "the file is named: " << errors[0];
    // The scene that was running is untouched and nothing of the refused one is left.
    ASSERT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(Engine::Get().activeScene()->rootObjects().size(), 1u);
    // Runs the surviving scene for two frames, in case the refused load left something that shows
    // only when the engine steps.
    Step(2);
  }
  // The loop tests recovery at the start of each round, so the last case needs its own check.
  ExpectGoodSceneLoads();
}

TEST_F(HostileDataTest, HostileTemplateIsRefusedAtInstantiate) {
  ExpectGoodSceneLoads();
  // Both the root's name and the child's layer are wrong; the message is expected to be about the
  // name, with <root> as the place.
  Write("templates/Bad.json", R"({"name": {"x": 1}, "children": [{"layer": -1}]})");
  errors.clear();
  EXPECT_EQ(Instantiate("Bad"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("templates/Bad.json: <root>: \"name\" must be a string"), std::string::npos) << errors[0];
  // Keeper is still the only root, so no half-built object from the template stayed in the scene.
  EXPECT_EQ(Engine::Get().activeScene()->rootObjects().size(), 1u);
  errors.clear();
  GameObject* part = Instantiate("Good");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->name, "Part");
  EXPECT_TRUE(errors.empty());
}

TEST_F(HostileDataTest, HostileAnimatorFilesAreRefusedWithTheirPath) {
  const struct {
    const char* json;
    const char* reason;
  } cases[] = {
      {R"({"parameters": [{"name": "P", "type": 5}], "layers": [{"states": [{"name": "A"}]}]})",
       "parameters[0].type: expected a string"},
      {R"({"layers": [{"name": ["Base"], "states": [{"name": "A"}]}]})", "layers[0].name: expected a string"},
      {R"({"layers": [{"states": [{"name": "A", "events": [7]}]}]})", "layers[0].states[0].events[0]: expected an object"},
      {R"({"layers": [{"states": [{"name": "A", "length": 1e300}]}]})", "layers[0].states[0].length: number out of range"},
      {R"({"parameters": [{"name": "P", "type": "Int", "default": 1e300}], "layers": [{"states": [{"name": "A"}]}]})",
       "parameters[0].default: number out of range"},
      {R"({"layers": [{"states": [{"name": "A"}]}], "events": [{"state": "A", "method": {}}]})",
       "events[0].method: expected a string"},
      {R"({"layers": [{"states": [{"name": "A"}]}])", "not valid JSON"},
      {"", "empty file"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // A new name for each case means that no result kept for an earlier file can answer the load.
    const std::string name = "Bad" + std::to_string(n++);
    Write("animators/" + name + ".json", c.json);
    errors.clear();
    EXPECT_EQ(AnimatorController::Load(name), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(name + ".json"), std::string::npos) << errors[0];
    errors.clear();
    EXPECT_NE(AnimatorController::Load("Good"), nullptr);
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(HostileDataTest, HeightMapsPastThePixelBudgetAreRefused) {
  // 8193 x 8193 is 67,125,249 pixels, only 16,385 more than 8192 x 8192. The 64 x 64 header is
  // small enough to pass the budget and fails because no pixel data follows it.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"16384 x 16384", PngHeader(16384, 16384), "more pixels than the decode budget"},
      {"8193 x 8193", PngHeader(8193, 8193), "more pixels than the decode budget"},
      {"truncated after the header", PngHeader(64, 64), "truncated"},
      {"empty", {}, "not a PNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("terrain/Bad.png", c.bytes);
    HeightField field;
    errors.clear();
    EXPECT_FALSE(Terrain::LoadHeightmap("terrain/Bad.png", glm::vec3(1000, 600, 1000), field));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    // A refused picture must leave the caller's field without heights.
    EXPECT_TRUE(field.heights.empty());
  }
}

}  // namespace
