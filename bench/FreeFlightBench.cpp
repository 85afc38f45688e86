// A steady frame of the shipped play scene, headless at 50 frames a second:
// the officer standing at his start spot with the world's parked vehicles
// around him, the same with 200 more vehicles parked beside him, and the heap
// allocations of a steady frame with the officer standing, walking, or flying
// an airplane. Allocations are counted by replacing the global operator new
// (and Bullet's allocation hooks) in this program only; calls by name by
// counting the registry's method look-ups.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/GameRegistration.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/player/Character.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/AircraftPhysics.h"
#include "game/vehicles/SpawnOne.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleOne.h"
#include "game/vehicles/VehiclePhysics.h"

namespace {
std::atomic<long long> g_news{0};

void* Counted(std::size_t n) {
  g_news.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* CountedAligned(std::size_t n, std::size_t align) {
  g_news.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = std::max(align, sizeof(void*));
  return std::aligned_alloc(a, (std::max<std::size_t>(n, 1) + a - 1) / a * a);
}
// Bullet allocates through its own hooks, not operator new: count those too.
void* BulletAlloc(size_t n, int align) { return CountedAligned(n, size_t(align)); }
void* BulletAllocUnaligned(size_t n) { return Counted(n); }
const bool g_bulletHooked = [] {
  btAlignedAllocSetCustomAligned(&BulletAlloc, &std::free);
  btAlignedAllocSetCustom(&BulletAllocUnaligned, &std::free);
  return true;
}();
}  // namespace

// Look-ups of a method by its name (calls by name, delayed calls, messages)
// are counted by wrapping the registry's look-up at link time
// (-Wl,--wrap, see CMakeLists.txt): on this ABI a const member function is
// a function taking `this` first.
namespace {
std::atomic<long long> g_byName{0};
}
extern "C" const ke::MethodInfo*
__real__ZNK2ke9ClassInfo10FindMethodERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(const ke::ClassInfo* self,
                                                                                            const std::string& name);
extern "C" const ke::MethodInfo*
__wrap__ZNK2ke9ClassInfo10FindMethodERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(const ke::ClassInfo* self,
                                                                                            const std::string& name) {
  g_byName.fetch_add(1, std::memory_order_relaxed);
  return __real__ZNK2ke9ClassInfo10FindMethodERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(self, name);
}

void* operator new(std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = CountedAligned(n, std::size_t(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using kv::Config;
using PC = kv::Config::PlayerControlEnum;
constexpr float kDt = 0.02f;

void Frames(int n) {
  for (int i = 0; i < n; ++i) ke::Engine::Get().Frame(kDt);
}

// The play scene as shipped, past its start-up (spots parked, panels shown).
bool LoadPlayScene() {
  ke::Log::SetQuiet(true);
  ke::Engine::Reset();
  ke::Prefs::ResetForTests();
  ke::Input::ResetForTests();
  Config::ResetForTests();
  kv::RegisterAllGameComponents();
  if (!ke::Engine::Get().LoadSceneNow("FreeFlight")) return false;
  Frames(250);
  return Config::MyCharacter.get() != nullptr;
}

// A parked vehicle whose record has this kind of id (aircraft under 100).
ke::GameObject* FindParked(bool aircraft) {
  kv::AirplaneMaps* maps = Config::MyAirplaneMaps.get();
  if (!maps) return nullptr;
  for (auto& ref : maps->AllSpawn) {
    kv::SpawnOne* spot = ref.get();
    if (!spot || !spot->CurrentVehicle) continue;
    kv::VehiclePhysics* model = kv::SpawnOne::ModelOf(spot->CurrentVehicle.get());
    if (model && (model->Id < 100) == aircraft) return spot->CurrentVehicle.get();
  }
  return nullptr;
}

// Parks `n` more vehicles on a grid of 12 m beside the officer, each at the
// height above the ground a parked vehicle of the scene sits at.
int ParkMore(int n) {
  ke::GameObject* sample = FindParked(false);
  if (!sample) sample = FindParked(true);
  kv::VehiclePhysics* model = kv::SpawnOne::ModelOf(sample);
  if (!model || !model->CurrentSpawn || !Config::MyVehicleManager || !Config::MyAirplaneMaps) return 0;
  kv::SpawnOne& spot = *model->CurrentSpawn;
  kv::VehicleOne* record = Config::MyVehicleManager->GetVehicleFromID(model->Id);
  if (!record) return 0;
  // The first static collider below (the sample's own body is skipped).
  auto groundBelow = [](glm::vec3 p, float& y) {
    for (const ke::RaycastHit& hit :
         ke::Physics::RaycastAll(p + glm::vec3(0, 200, 0), {0, -1, 0}, 400.0f, ke::Physics::kDefaultRaycastLayers,
                                 ke::QueryTriggerInteraction::Ignore))
      if (hit.collider && !hit.collider->attachedRigidbody()) {
        y = hit.point.y;
        return true;
      }
    return false;
  };
  float g0 = 0.0f;
  const glm::vec3 at = model->transform->position();
  const float above = groundBelow(at, g0) ? at.y - g0 : 0.0f;
  const glm::vec3 origin = Config::MyCharacter->transform->position() + glm::vec3(60, 0, 60);
  int made = 0;
  for (int i = 0; i < n; ++i) {
    ke::GameObject* holder = kv::SpawnOne::PlaceVehicle(spot, *record);
    kv::VehiclePhysics* m = kv::SpawnOne::ModelOf(holder);
    if (!m) continue;
    // Kept out of the spot's branch, which hides when the spot is far.
    holder->transform->SetParent(Config::MyAirplaneMaps->DetachedVehicleContainer.get(), true);
    glm::vec3 p = origin + glm::vec3(12.0f * float(i % 15), 0, 12.0f * float(i / 15));
    float g = 0.0f;
    p.y = groundBelow(p, g) ? g + above : at.y;
    m->transform->SetPosition(p);
    ++made;
  }
  return made;
}

void Counters(benchmark::State& state) {
  ke::PhysicsWorld* w = ke::Engine::Get().activeScene()->GetOrCreateSystem<ke::PhysicsWorld>();
  state.counters["bodies"] = double(w->bodyCount());
  state.counters["colliders"] = double(w->colliderCount());
  state.counters["touching_pairs"] = double(w->touchingPairCount());
}

void BM_FreeFlightFrameStanding(benchmark::State& state) {
  if (!LoadPlayScene()) return state.SkipWithError("the play scene did not load");
  for (auto _ : state) ke::Engine::Get().Frame(kDt);
  Counters(state);
  ke::Engine::Reset();
}
BENCHMARK(BM_FreeFlightFrameStanding)->Unit(benchmark::kMillisecond);

void BM_FreeFlightFrame200MoreParked(benchmark::State& state) {
  if (!LoadPlayScene()) return state.SkipWithError("the play scene did not load");
  const int made = ParkMore(200);
  Frames(100);
  for (auto _ : state) ke::Engine::Get().Frame(kDt);
  state.counters["extra_parked"] = made;
  Counters(state);
  ke::Engine::Reset();
}
BENCHMARK(BM_FreeFlightFrame200MoreParked)->Unit(benchmark::kMillisecond);

// Heap allocations per steady frame (goal 0). Arg: 0 standing, 1 walking in
// a slow circle, 2 flying the parked airplane at full thrust.
void BM_FreeFlightAllocationsPerFrame(benchmark::State& state) {
  if (!LoadPlayScene()) return state.SkipWithError("the play scene did not load");
  const int mode = int(state.range(0));
  if (mode == 1) {
    ke::Input::SetAxisOverride("Vertical", 1.0f);
    ke::Input::SetAxisOverride("Horizontal", 0.3f);
  } else if (mode == 2) {
    ke::GameObject* plane = FindParked(true);
    kv::ControlManager* hub = Config::MyControl.get();
    if (!plane || !hub) return state.SkipWithError("no parked airplane");
    auto* model = dynamic_cast<kv::AircraftPhysics*>(kv::SpawnOne::ModelOf(plane));
    if (!model) return state.SkipWithError("the parked aircraft is no airplane");
    // Taken over in the air, 300 m up, so it flies from the first frame.
    model->StatusInit = kv::AircraftPhysics::StatusEnum::Fly;
    model->transform->SetPosition(model->transform->position() + glm::vec3(0, 300, 0));
    hub->ChangeControl(PC::Airplane, false, model);
    ke::Input::SetAxisOverride("Thrust", 1.0f);
  }
  Frames(500);
  ke::Transform* officer = Config::MyCharacter->transform;
  glm::vec3 last = officer->position();
  double walked = 0.0;
  long long frames = 0, allocating = 0;
  const long long before = g_news.load();
  const long long namedBefore = g_byName.load();
  for (auto _ : state) {
    const long long was = g_news.load(std::memory_order_relaxed);
    ke::Engine::Get().Frame(kDt);
    ++frames;
    allocating += g_news.load(std::memory_order_relaxed) != was;
    walked += double(glm::distance(officer->position(), last));
    last = officer->position();
  }
  const long long allocs = g_news.load() - before;
  const long long named = g_byName.load() - namedBefore;
  state.counters["allocs_per_frame"] = double(allocs) / double(frames ? frames : 1);
  state.counters["by_name_per_frame"] = double(named) / double(frames ? frames : 1);
  // Frames that allocate at all: those where something turns on or off (a
  // spot shown as it comes in range, a panel, a mission ending), not steady ones.
  state.counters["allocating_frames"] = double(allocating) / double(frames ? frames : 1);
  if (mode == 1) state.counters["walked_m_per_s"] = walked / (double(frames ? frames : 1) * kDt);
  if (mode == 2) {
    kv::VehiclePhysics* v = Config::MyControl ? Config::MyControl->MyVehicle.get() : nullptr;
    ke::Rigidbody* rb = v ? v->GetComponent<ke::Rigidbody>() : nullptr;
    state.counters["speed"] = rb ? double(glm::length(rb->velocity())) : -1.0;
    state.counters["height"] = v ? double(v->transform->position().y) : -1.0;
  }
  ke::Input::ResetForTests();
  ke::Engine::Reset();
}
BENCHMARK(BM_FreeFlightAllocationsPerFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
