// Instantiate(object) copies configuration, never run-time state: the copy
// has the registered fields (references into the copied tree re-pointed) and
// none of the original's coroutines, delayed calls or unregistered members.
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace ke;

namespace {

class Worker : public Component {
 public:
  Coroutine Run() {
    for (;;) {
      co_await NextFrame();
      ++runs;
    }
  }
  void Tick() { ++ticks; }
  void OnAfterLoad() override { ++afterLoads; }

  float speed = 1.0f;
  std::string label;
  Ref<GameObject> part;     // inside the copied tree
  Ref<GameObject> outside;  // elsewhere in the scene
  int runs = 0;             // run-time state: not registered
  int ticks = 0;
  int afterLoads = 0;
};

class InstantiateTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    Registry::Class<Worker, Component>("InstWorker")
        .Field("speed", &Worker::speed)
        .Field("label", &Worker::label)
        .Field("part", &Worker::part)
        .Field("outside", &Worker::outside)
        .Method("Run", &Worker::Run)
        .Method("Tick", &Worker::Tick);
    GameObject* root = Make("Root");
    GameObject* part = Make("Part");
    part->transform->SetParent(root->transform, false);
    original = root->AddComponent<Worker>();
    original->speed = 4.0f;
    original->label = "first";
    original->part = part;
    original->outside = Make("Elsewhere");
    original->runs = 7;
  }
  Worker* original = nullptr;
};

TEST_F(InstantiateTest, CopiesRegisteredFieldsAndRepointsInnerReferences) {
  original->SetEnabled(false);
  Worker* copy = Instantiate(original->gameObject)->GetComponent<Worker>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->speed, 4.0f);
  EXPECT_EQ(copy->label, "first");
  EXPECT_FALSE(copy->enabled());
  ASSERT_TRUE(copy->part);
  EXPECT_NE(copy->part.get(), original->part.get());
  EXPECT_EQ(copy->part->ParentObject(), copy->gameObject);
  EXPECT_EQ(copy->outside.get(), original->outside.get());
  EXPECT_EQ(copy->runs, 0);
  EXPECT_EQ(copy->afterLoads, 1);
}

TEST_F(InstantiateTest, CopySharesNoCoroutinesOrDelayedCalls) {
  original->StartCoroutine("Run");
  original->Invoke("Tick", 0.1f);
  original->InvokeRepeating("Tick", 0.3f, 0.2f);
  Worker* copy = Instantiate(original->gameObject)->GetComponent<Worker>();
  EXPECT_FALSE(copy->IsInvoking());
  EXPECT_EQ(Engine::Get().runningCoroutineCount(), 1u);

  // Stopping and cancelling on the copy leaves the original running.
  copy->StopCoroutine("Run");
  copy->StopAllCoroutines();
  copy->CancelInvoke("Tick");
  Step(26);  // past 0.5 s: Tick at 0.1, 0.3 and 0.5
  EXPECT_EQ(original->runs, 7 + 26);
  EXPECT_EQ(original->ticks, 3);
  EXPECT_EQ(copy->runs, 0);
  EXPECT_EQ(copy->ticks, 0);

  // And the other way round.
  copy->StartCoroutine("Run");
  original->StopCoroutine("Run");
  original->CancelInvoke();
  Step(3);
  EXPECT_EQ(copy->runs, 3);
  EXPECT_EQ(original->runs, 7 + 26);
  EXPECT_FALSE(original->IsInvoking());
}

}  // namespace
