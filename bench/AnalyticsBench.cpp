// Cost of one analytics call on the main thread once the service is up: the
// name clean-up, the JSON line and the append to analytics.jsonl; and of
// the clean-up alone. Results and screens are sent a few times a minute.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Prefs.h"
#include "game/GameRegistration.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/services/FirebaseManager.h"

namespace {

void BM_FixFormatting(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(kv::FirebaseAnalyticsManager::FixFormatting("MissionPhone 12 (Night.Run)",
                                                                         kv::FirebaseAnalyticsManager::EventName));
}
BENCHMARK(BM_FixFormatting);

void BM_LogEventToFile(benchmark::State& state) {
  const std::string dir = ke::DataPaths::MakeTempDir("kestovan-bench-");
  ke::DataPaths::SetPersistentDataPathForTests(dir);
  kv::ResetForTests();
  kv::RegisterAllGameComponents();
  ke::GameObject::Create("Services")->AddComponent<kv::FirebaseManager>();
  while (!kv::FirebaseManager::IsInitialised()) {
    ke::Engine::Get().Frame(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (int i = 0; i < 3; ++i) ke::Engine::Get().Frame(0.02f);
  for (auto _ : state) kv::FirebaseAnalyticsManager::LogEvent("Won", "Mission 12", 123.5f);
  ke::Engine::Reset();
  kv::ResetForTests();
  ke::DataPaths::SetPersistentDataPathForTests("");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LogEventToFile);

}  // namespace
