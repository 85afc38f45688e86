// Frame-loop cost: idle and updating components, delayed calls and
// coroutines with many pending. Per-item figures are reported as counters
// ("per_component", "per_call"...: time per item).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/EngineRegistration.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

using namespace ke;

namespace {

class Idle : public Component {
 public:
  float tuning = 1.0f;
};

class Busy : public Component {
 public:
  void Update() override { acc += Time::deltaTime; }
  void FixedUpdate() override { acc -= Time::deltaTime * 0.5f; }
  float acc = 0.0f;
};

class Ticker : public Component {
 public:
  void Tick() { ++ticks; }
  Coroutine WaitLong() { co_await WaitForSeconds(1e6f); }
  Coroutine Loop(float period) {
    for (;;) {
      co_await WaitForSeconds(period);
      ++ticks;
    }
  }
  Coroutine OneFrame() { co_await NextFrame(); }
  int ticks = 0;
};

void Fresh() {
  Log::SetQuiet(true);
  Engine::Reset();
  RegisterEngineComponents();
  Registry::Class<Idle, Component>("BenchIdle").Field("tuning", &Idle::tuning);
  Registry::Class<Busy, Component>("BenchBusy");
  Registry::Class<Ticker, Component>("BenchTicker").Method("Tick", &Ticker::Tick);
}

template <class T>
std::vector<T*> Populate(int n) {
  std::vector<T*> out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) out.push_back(GameObject::Create("Obj")->AddComponent<T>());
  Engine::Get().Frame(0.02f);  // Starts run once, outside the timing
  return out;
}

void PerItem(benchmark::State& state, const char* name, double items) {
  state.counters[name] =
      benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameIdleComponents(benchmark::State& state) {
  Fresh();
  const int n = int(state.range(0));
  Populate<Idle>(n);
  for (auto _ : state) Engine::Get().Frame(0.02f);
  PerItem(state, "per_component", n);
}
BENCHMARK(BM_FrameIdleComponents)->Arg(10000);

// One fixed step per frame (dt == fixedDeltaTime): one Update and one FixedUpdate each.
void BM_FrameUpdateAndFixedUpdate(benchmark::State& state) {
  Fresh();
  const int n = int(state.range(0));
  auto comps = Populate<Busy>(n);
  for (auto _ : state) Engine::Get().Frame(0.02f);
  benchmark::DoNotOptimize(comps.front()->acc);
  PerItem(state, "per_component", n);
}
BENCHMARK(BM_FrameUpdateAndFixedUpdate)->Arg(1000);

// 10,000 repeating calls spread over one second: about 200 fire per 20 ms frame.
void BM_InvokeFiringWithPending(benchmark::State& state) {
  Fresh();
  const int n = int(state.range(0));
  auto comps = Populate<Ticker>(n);
  for (int i = 0; i < n; ++i) comps[size_t(i)]->InvokeRepeating("Tick", float(i) / float(n), 1.0f);
  int before = 0;
  for (auto* c : comps) before += c->ticks;
  for (auto _ : state) Engine::Get().Frame(0.02f);
  int after = 0;
  for (auto* c : comps) after += c->ticks;
  state.counters["fired_per_frame"] = double(after - before) / double(state.iterations());
  state.counters["per_fired_call"] =
      benchmark::Counter(double(after - before), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InvokeFiringWithPending)->Arg(10000);

// Scheduling one call (and cancelling it by name) beside 10,000 pending ones.
void BM_InvokeScheduleAndCancelWithPending(benchmark::State& state) {
  Fresh();
  const int n = int(state.range(0));
  auto comps = Populate<Ticker>(n + 1);
  for (int i = 0; i < n; ++i) comps[size_t(i)]->Invoke("Tick", 1000.0f + float(i));
  Ticker* t = comps.back();
  for (auto _ : state) {
    t->Invoke("Tick", 5.0f);
    t->CancelInvoke("Tick");
  }
}
BENCHMARK(BM_InvokeScheduleAndCancelWithPending)->Arg(10000);

// Scheduling alone: calls are added in batches of 1,000 and cleared off the clock.
void BM_InvokeScheduleWithPending(benchmark::State& state) {
  Fresh();
  const int n = int(state.range(0));
  auto comps = Populate<Ticker>(n + 1);
  for (int i = 0; i < n; ++i) comps[size_t(i)]->Invoke("Tick", 1000.0f + float(i));
  Ticker* t = comps.back();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) t->Invoke("Tick", 5.0f + float(i) * 0.001f);
    state.PauseTiming();
    t->CancelInvoke();
    state.ResumeTiming();
  }
  PerItem(state, "per_call", 1000);
}
BENCHMARK(BM_InvokeScheduleWithPending)->Arg(10000);

// Frame cost of the coroutine pass with 10,000 coroutines waiting.
void BM_CoroutinesWaiting(benchmark::State& state) {
  Fresh();
  const int n = int(state.range(0));
  auto comps = Populate<Ticker>(n);
  for (auto* c : comps) c->StartCoroutine(c->WaitLong());
  for (auto _ : state) Engine::Get().Frame(0.02f);
  PerItem(state, "per_coroutine", n);
}
BENCHMARK(BM_CoroutinesWaiting)->Arg(10000);

// 10,000 coroutines looping on a one-second wait, phases spread: ~200 resume per frame.
void BM_CoroutinesResuming(benchmark::State& state) {
  Fresh();
  const int n = int(state.range(0));
  auto comps = Populate<Ticker>(n);
  for (int i = 0; i < n; ++i) {
    Ticker* c = comps[size_t(i)];
    c->StartCoroutine(c->Loop(1.0f + float(i) / float(n) * 0.02f));
  }
  for (auto _ : state) Engine::Get().Frame(0.02f);
  PerItem(state, "per_coroutine", n);
}
BENCHMARK(BM_CoroutinesResuming)->Arg(10000);

// Starting 100 one-frame coroutines beside 10,000 waiting ones, plus the frame that ends them.
void BM_CoroutineStartWithPending(benchmark::State& state) {
  Fresh();
  const int n = int(state.range(0));
  auto comps = Populate<Ticker>(n);
  for (auto* c : comps) c->StartCoroutine(c->WaitLong());
  Ticker* t = comps.back();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) t->StartCoroutine(t->OneFrame());
    Engine::Get().Frame(0.02f);
  }
  PerItem(state, "per_start_incl_frame", 100);
}
BENCHMARK(BM_CoroutineStartWithPending)->Arg(10000);

}  // namespace
