// Creating and destroying N objects in one go, then the frame that frees
// them. The cost should grow linearly with N ("per_object" stays flat).
//   CreateDestroy: roots with an Update component and a pending delayed call.
//   InstantiateDestroy: copies of a small original (root, child, 3 components).
//   CreateDestroyBodies: roots with a box collider, every 4th with a body and
//   a child collider.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/EngineRegistration.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

using namespace ke;

namespace {

class Mover : public Component {
 public:
  void Update() override { transform->SetLocalPosition(transform->localPosition() + glm::vec3(speed * Time::deltaTime)); }
  float speed = 1.0f;
};

class Timer : public Component {
 public:
  void Start() override { Invoke("Ring", 60.0f); }
  void Ring() { ++rings; }
  int rings = 0;
};

void Fresh() {
  Log::SetQuiet(true);
  Engine::Reset();
  RegisterEngineComponents();
  Registry::Class<Mover, Component>("BenchMover").Field("speed", &Mover::speed);
  Registry::Class<Timer, Component>("BenchTimer").Method("Ring", &Timer::Ring);
}

void PerObject(benchmark::State& state, double n) {
  state.counters["per_object"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A few hundred objects that stay, as a scene would have.
void Background() {
  for (int i = 0; i < 300; ++i) GameObject::Create("Scenery")->AddComponent<Mover>();
  Engine::Get().Frame(0.02f);
}

void DestroyAllAndFlush(std::vector<GameObject*>& objs) {
  for (GameObject* go : objs) Object::Destroy(go);
  Engine::Get().Frame(0.02f);
  objs.clear();
}

void BM_CreateDestroy(benchmark::State& state) {
  Fresh();
  Background();
  const int n = int(state.range(0));
  std::vector<GameObject*> objs;
  objs.reserve(size_t(n));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      GameObject* go = GameObject::Create("Spawned");
      go->AddComponent<Mover>();
      go->AddComponent<Timer>();
      objs.push_back(go);
    }
    Engine::Get().Frame(0.02f);  // Starts: each schedules its call
    DestroyAllAndFlush(objs);
  }
  PerObject(state, n);
}
BENCHMARK(BM_CreateDestroy)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_InstantiateDestroy(benchmark::State& state) {
  Fresh();
  Background();
  GameObject* original = GameObject::Create("Original");
  original->AddComponent<Mover>()->speed = 2.0f;
  original->AddComponent<Timer>();
  GameObject* child = GameObject::Create("Part");
  child->transform->SetParent(original->transform, false);
  child->AddComponent<Mover>();
  original->SetActive(false);  // copies are made active below
  const int n = int(state.range(0));
  std::vector<GameObject*> objs;
  objs.reserve(size_t(n));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      GameObject* go = Instantiate(original);
      go->SetActive(true);
      objs.push_back(go);
    }
    Engine::Get().Frame(0.02f);
    DestroyAllAndFlush(objs);
  }
  PerObject(state, n);
}
BENCHMARK(BM_InstantiateDestroy)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_CreateDestroyBodies(benchmark::State& state) {
  Fresh();
  Background();
  const int n = int(state.range(0));
  std::vector<GameObject*> objs;
  objs.reserve(size_t(n));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      GameObject* go = GameObject::Create("Crate");
      go->transform->SetPosition(glm::vec3(float(i % 200) * 3.0f, 50.0f, float(i / 200) * 3.0f));
      go->AddComponent<BoxCollider>();
      if (i % 4 == 0) {
        GameObject* part = GameObject::Create("Lid");
        part->transform->SetParent(go->transform, false);
        part->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
      }
      objs.push_back(go);
    }
    Engine::Get().Frame(0.02f);
    DestroyAllAndFlush(objs);
  }
  PerObject(state, n);
}
BENCHMARK(BM_CreateDestroyBodies)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
