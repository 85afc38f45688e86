// Scene data and templates from tests/fixtures: fields, references by path,
// load errors, and scene switching (plain, async held, DontDestroyOnLoad).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiEvent.h"
#include "tests/support/EngineFixture.h"

using namespace ke;

namespace {

std::vector<std::string> g_hooks;
// Probes constructed minus Probes destroyed. SetUp doesn't reset it, so expecting 0 also relies on
// earlier tests in the same process having destroyed theirs.
int g_alive = 0;

// Records its hooks under its label. The label is read when the hook runs, so an entry such as
// "one:Awake" also proves that the fields were set before Awake.
class Probe : public Component {
 public:
  Probe() { ++g_alive; }
  ~Probe() override { --g_alive; }
  void Awake() override { g_hooks.push_back(label + ":Awake"); }
  void OnEnable() override { g_hooks.push_back(label + ":OnEnable"); }
  void Ping() { ++pings; }

  float speed = 0.0f;
  std::string label;
  Ref<Probe> target;
  std::vector<Ref<GameObject>> others;
  AnimationCurve curve;
  UiEvent onPing;
  int pings = 0;
};

class SceneLoadTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    // Scene files reach Probe through these names. A name that isn't registered, such as "sped" or
    // "Pnig", has to fail the load.
    Registry::Class<Probe, Component>("Probe")
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("target", &Probe::target)
        .Field("others", &Probe::others)
        .Field("curve", &Probe::curve)
        .Field("onPing", &Probe::onPing)
        .Method("Ping", &Probe::Ping);
    Engine::Get().SetAssetsRoot(KESTOVAN_TEST_FIXTURES);
    // Makes each test read its templates anew instead of reusing ones cached by an earlier test.
    SceneLoader::ClearTemplateCache();
    g_hooks.clear();
    Log::SetSink([this](bool isError, const std::string& line) {
      if (isError) errors.push_back(line);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be gone before the fixture is destroyed.
    Log::SetSink(nullptr);
    kt::EngineTest::TearDown();
  }
  // Finds a Probe by path, splitting at the first slash: "World/Spot1" looks for a root named
  // World, then calls Find("Spot1") on it. If that root lacks the child, the search goes on with
  // later roots. A path that leads nowhere gives null, so callers check the result before using
  // it.
  static Probe* ProbeAt(const std::string& path) {
    for (GameObject* r : SceneManager::GetActiveScene()->rootObjects()) {
      if (r->name == path) return r->GetComponent<Probe>();
      const size_t slash = path.find('/');
      if (slash != std::string::npos && r->name == path.substr(0, slash))
        if (Transform* t = r->transform->Find(path.substr(slash + 1))) return t->gameObject->GetComponent<Probe>();
    }
    return nullptr;
  }
  std::vector<std::string> errors;
  using V = std::vector<std::string>;
};

TEST_F(SceneLoadTest, SceneDataSetsObjectsFieldsAndReferences) {
  ASSERT_TRUE(Engine::Get().LoadSceneNow("LoadBasic")) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "LoadBasic");
  Probe* spot1 = ProbeAt("World/Spot1");
  Probe* spot2 = ProbeAt("World/Spot2");
  Probe* boss = ProbeAt("Boss");
  ASSERT_TRUE(spot1 && spot2 && boss);
  EXPECT_EQ(spot1->gameObject->tag, "Spot");
  EXPECT_EQ(spot1->gameObject->layer, 8);
  EXPECT_EQ(spot1->transform->position(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(spot1->transform->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(spot1->speed, 2.5f);
  EXPECT_EQ(spot1->curve.Evaluate(0.5f), 5.0f);
  EXPECT_EQ(spot1->target.get(), spot2);  // an inactive target still resolves
  EXPECT_EQ(boss->target.get(), spot1);
  ASSERT_EQ(boss->others.size(), 3u);
  EXPECT_EQ(boss->others[1].get(), spot2->gameObject);
  // An empty reference in the list keeps its slot, which is why the size is 3 and not 2.
  EXPECT_FALSE(boss->others[2]);
  // The scene data binds this event to Ping on the boss by name, so one Invoke must raise the
  // boss's count by exactly one.
  spot1->onPing.Invoke();
  EXPECT_EQ(boss->pings, 1);

  // The template instance resolves its own paths against its root.
  Probe* crate = ProbeAt("Crate1");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->label, "crate");
  EXPECT_EQ(crate->target.get(), ProbeAt("Crate1/Lid"));
  EXPECT_EQ(crate->others[0].get(), crate->gameObject);
  EXPECT_EQ(crate->transform->position(), glm::vec3(5, 0, 0));

  // Awake/OnEnable in scene order after everything was built; nothing for the
  // inactive object, Awake without OnEnable for the disabled component.
  EXPECT_EQ(g_hooks, (V{"one:Awake", "one:OnEnable", "boss:Awake", "boss:OnEnable", "off:Awake", "crate:Awake",
                        "crate:OnEnable", "lid:Awake", "lid:OnEnable"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneLoadTest, LoadErrorsNameFileAndObjectPathAndLeaveNothing) {
  // Lives in the scene that is active at the start. Each failed load must leave that scene active
  // and this object alive.
  GameObject* before = Make("Before");
  struct Case {
    const char* scene;
    std::vector<std::string> mentions;
  };
  // Every listed text must occur in the single error line: the file, then the object path or the
  // faulty name. BadTemplate expects Broken.json, because the error belongs to the template's file
  // and not to the scene that uses it.
  const Case cases[] = {
      {"BadClass", {"BadClass.json", "A/B", "NoSuchClass"}}, {"BadField", {"BadField.json", "C", "sped"}},
      {"BadValue", {"BadValue.json", "A/D", "speed"}},       {"BadMethod", {"BadMethod.json", "A", "Pnig"}},
      {"BadRef", {"BadRef.json", "A", "Nowhere/X"}},         {"BadJson", {"BadJson.json", "JSON"}},
      {"BadTemplate", {"Broken.json", "Inner", "curve"}},    {"NoSuchScene", {"NoSuchScene"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    errors.clear();
    g_hooks.clear();
    EXPECT_FALSE(Engine::Get().LoadSceneNow(c.scene));
    // Exactly one error for each failed load. It must be an ASSERT because the next line reads
    // errors[0].
    ASSERT_EQ(errors.size(), 1u);
    for (const auto& m : c.mentions) EXPECT_NE(errors[0].find(m), std::string::npos) << errors[0];
    // Before has no Probe, so any count above 0 comes from the failed load.
    EXPECT_EQ(g_alive, 0) << "a half-built object was left behind";
    EXPECT_TRUE(g_hooks.empty());
    EXPECT_EQ(SceneManager::GetActiveScene(), before->scene());  // the old scene stays
  }
  // A Ref turns false once its object is destroyed, so this checks the object itself and not just
  // the pointer.
  EXPECT_TRUE(Ref<GameObject>(before));
}

TEST_F(SceneLoadTest, TemplatesAwakeBeforeInstantiateReturns) {
  GameObject* parent = Make("Parent");
  parent->transform->SetPosition({0, 10, 0});
  // The position is in world space even with a parent: the crate ends at (1, 0, 0), not at (1, 10,
  // 0) as it would if the value were local to Parent. The Lid sits one unit above it, at (1, 1,
  // 0).
  GameObject* crate = Instantiate("props/Crate", glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0), parent->transform);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(g_hooks, (V{"crate:Awake", "crate:OnEnable", "lid:Awake", "lid:OnEnable"}));
  EXPECT_EQ(crate->transform->parent(), parent->transform);
  EXPECT_EQ(crate->transform->position(), glm::vec3(1, 0, 0));
  EXPECT_EQ(crate->transform->Find("Lid")->position(), glm::vec3(1, 1, 0));
  EXPECT_EQ(crate->GetComponent<Probe>()->target.get(),
            crate->transform->Find("Lid")->gameObject->GetComponent<Probe>());

  GameObject* second = Instantiate("props/Crate");
  ASSERT_NE(second, nullptr);
  // References inside a template are resolved for each instance, so the second crate must point at
  // its own Lid and not at the first one's.
  EXPECT_NE(second->GetComponent<Probe>()->target.get(), crate->GetComponent<Probe>()->target.get());

  errors.clear();
  // Both crates are still alive, so failures are measured against this count and not against 0.
  const int alive = g_alive;
  // The last name climbs out to a scene that other tests load successfully. It must still be
  // refused as a template.
  for (const char* bad : {"props/Broken", "props/Missing", "../scenes/LoadBasic"}) {
    EXPECT_EQ(Instantiate(bad), nullptr) << bad;
    EXPECT_EQ(g_alive, alive) << bad;
  }
  EXPECT_EQ(errors.size(), 3u);
}

TEST_F(SceneLoadTest, LoadSceneSwitchesAtFrameEndKeepingDontDestroyOnLoad) {
  ASSERT_TRUE(Engine::Get().LoadSceneNow("LoadBasic"));
  GameObject* keeper = Make("Keeper");
  Object::DontDestroyOnLoad(keeper);
  // Refs are taken before the switch because they can tell afterwards whether their object was
  // destroyed, which a raw pointer can't.
  Ref<GameObject> world(GameObject::Find("World"));
  Ref<GameObject> keep(keeper);
  SceneManager::LoadScene("Second");
  EXPECT_TRUE(world);  // nothing changes before the frame ends
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "LoadBasic");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Second");
  EXPECT_FALSE(world);
  EXPECT_TRUE(keep);
  // Comparing pointers shows that the same object was carried over, not a copy of it.
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
}

TEST_F(SceneLoadTest, AsyncLoadWaitsForActivationAndAPlainLoadWins) {
  auto op = SceneManager::LoadSceneAsync("Second");
  // While activation is held, the load stops at 0.9 and isDone stays false however many frames
  // pass. The starting scene, "Untitled", remains active until the flag is set and another frame
  // has run.
  op->allowSceneActivation = false;
  Step(5);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Untitled");
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Second");

  auto held = SceneManager::LoadSceneAsync("LoadBasic");
  held->allowSceneActivation = false;
  Step(2);
  // A plain load requested while an async one is held takes its place, and the held operation is
  // marked dropped.
  SceneManager::LoadScene("Third");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Third");
  EXPECT_TRUE(held->dropped);
  // Allowing activation after the drop must have no effect: Third stays active and the operation
  // never reports isDone.
  held->allowSceneActivation = true;
  Step(3);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Third");
  EXPECT_FALSE(held->isDone);
}

}  // namespace
