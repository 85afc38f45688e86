/*
 * Checks who owns a material and how it is loaded: cloning per renderer, loading by name from the
 * assets folder, and reading from scene data. The fixture gives each test a temporary assets root
 * and empties the material cache before and after, because loaded materials are shared by name and
 * could otherwise carry over into the next test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

class MaterialTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test runs going on at the same time out of each other's folders.
    m_root = fs::temp_directory_path() / ("kestovan-material-" + std::to_string(::getpid()));
    fs::create_directories(m_root / "materials");
    ke::Engine::Get().SetAssetsRoot(m_root.string());
    ke::Material::ClearCache();
  }
  void TearDown() override {
    ke::Material::ClearCache();
    // The loading test's sink writes to a local vector, so it must not stay installed.
    ke::Log::SetSink(nullptr);
    fs::remove_all(m_root);
    EngineTest::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the text is written out before a
  // test loads it. The folder has to exist already; SetUp makes only materials.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(m_root / rel) << text; }
  fs::path m_root;
};

TEST_F(MaterialTest, InstanceIsClonedOnFirstAccessAndLeavesTheSharedOneAlone) {
  auto red = std::make_shared<ke::Material>("Red");
  red->color = ke::Color::red();
  ke::MeshRenderer* a = Make("A")->AddComponent<ke::MeshRenderer>();
  ke::MeshRenderer* b = Make("B")->AddComponent<ke::MeshRenderer>();
  a->SetSharedMaterial(red);
  b->SetSharedMaterial(red);

  ke::Material* mine = a->material();
  ASSERT_NE(mine, red.get());
  EXPECT_TRUE(mine->isInstance);
  EXPECT_EQ(mine->name, "Red (Instance)");
  mine->color = ke::Color::blue();
  EXPECT_EQ(a->material(), mine);  // cloned once only
  EXPECT_EQ(a->sharedMaterial(), mine);
  EXPECT_EQ(b->sharedMaterial(), red.get());
  EXPECT_EQ(red->color, ke::Color::red());

  // Swapping at run time.
  auto green = std::make_shared<ke::Material>("Green");
  b->SetSharedMaterial(green);
  EXPECT_EQ(b->sharedMaterial(), green.get());

  // A copy of the object gets its own instance, not its original's.
  ke::GameObject* copy = ke::Instantiate(a->gameObject);
  // Read through sharedMaterial, which does not clone, so a different pointer shows that
  // Instantiate itself made the copy.
  ke::Material* copied = copy->GetComponent<ke::MeshRenderer>()->sharedMaterial();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, mine);
  EXPECT_EQ(copied->color, ke::Color::blue());
}

TEST_F(MaterialTest, LoadsByNameInlineAndFromSceneData) {
  Write("materials/Road.json",
        R"({"color": [0.5, 0.5, 0.5, 1], "mainTexture": "textures/road.png", "mainTextureScale": [4, 1],
            "renderQueue": 2450, "floats": {"_Glossiness": 0.2}})");
  auto road = ke::Material::Load("Road");
  EXPECT_EQ(road->name, "Road");
  EXPECT_EQ(road->mainTexture, "textures/road.png");
  EXPECT_EQ(road->GetTextureScale("_MainTex"), glm::vec2(4, 1));
  EXPECT_EQ(road->renderQueue, 2450);
  EXPECT_FLOAT_EQ(road->GetFloat("_Glossiness"), 0.2f);
  EXPECT_EQ(ke::Material::Load("Road"), road);  // shared

  std::vector<std::string> errors;
  ke::Log::SetSink([&](bool e, const std::string& l) {
    if (e) errors.push_back(l);
  });
  Write("materials/Broken.json", "{ not json");
  // A missing file, invalid JSON and a name that leads out of the materials folder end the same
  // way: one error and a white material, not null.
  for (const char* name : {"Missing", "Broken", "../escape"}) {
    auto m = ke::Material::Load(name);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color, ke::Color::white());
  }
  EXPECT_EQ(errors.size(), 3u);

  // nlohmann turns a braced list into an object when each item is a pair starting with a string,
  // and into an array otherwise. So materials here is an array holding the name Road and an inline
  // object.
  const nlohmann::json scene = {
      {"objects",
       {{{"name", "Sign"},
         {"components",
          {{{"class", "MeshRenderer"},
            {"mesh", "Quad"},
            {"materials", {"Road", {{"name", "Paint"}, {"color", {1, 0, 0, 1}}}}}}}}},
        {{"name", "Post"},
         {"components", {{{"class", "MeshRenderer"}, {"material", {{"color", {0, 0, 1, 1}}, {"bogus", 1}}}}}}}}}};
  ke::Scene s("Test");
  std::vector<ke::GameObject*> roots;
  std::string err;
  // One unknown key in the second object makes the whole build fail.
  EXPECT_FALSE(ke::SceneLoader::BuildSceneJson(scene, "test.json", s, roots, err));
  EXPECT_NE(err.find("bogus"), std::string::npos) << err;

  nlohmann::json good = scene;
  good["objects"].erase(1);
  ke::Scene s2("Test2");
  roots.clear();
  ASSERT_TRUE(ke::SceneLoader::BuildSceneJson(good, "test.json", s2, roots, err)) << err;
  ASSERT_EQ(roots.size(), 1u);
  auto* r = roots[0]->GetComponent<ke::MeshRenderer>();
  ASSERT_EQ(r->materialCount(), 2);
  // The same pointer as the direct load, so scene data goes through the same cache.
  EXPECT_EQ(r->sharedMaterials()[0], road);
  EXPECT_EQ(r->sharedMaterials()[1]->name, "Paint");
  EXPECT_EQ(r->sharedMaterials()[1]->color, ke::Color::red());
}

}  // namespace
}  // namespace kt
