#pragma once
// The publisher services as tests need them: a data folder of the test's own
// (the analytics log and notification list land there) and the analytics
// service brought up the way the shipped services object brings it up.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/storage/DataPaths.h"
#include "game/services/FirebaseManager.h"

namespace kt {

// Points the data folder at a fresh temporary one until destroyed.
class OwnDataFolder {
 public:
  OwnDataFolder() : path(ke::DataPaths::MakeTempDir("kestovan-services-")) {
    ke::DataPaths::SetPersistentDataPathForTests(path);
  }
  ~OwnDataFolder() {
    ke::DataPaths::SetPersistentDataPathForTests("");
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  const std::string path;
};

// Creates a services object with the analytics manager, steps frames until
// the service has answered on its worker thread and the call queue has been
// drained. Returns the manager (ready), or nullptr if it never came up.
inline kv::FirebaseManager* StartAnalytics(const std::string& name = "Services") {
  auto* manager = ke::GameObject::Create(name)->AddComponent<kv::FirebaseManager>();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!kv::FirebaseManager::IsInitialised() && std::chrono::steady_clock::now() < end) {
    ke::Engine::Get().Frame(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!kv::FirebaseManager::IsInitialised()) return nullptr;
  // One frame raises the readiness event, the next drains the queue.
  for (int i = 0; i < 3; ++i) ke::Engine::Get().Frame(0.02f);
  return manager;
}

// Events (kind "event") that reached the service with that cleaned name.
inline std::vector<ke::AnalyticsService::Record> SentEvents(const std::string& name) {
  std::vector<ke::AnalyticsService::Record> out;
  for (auto& r : ke::AnalyticsService::Records())
    if (r.kind == "event" && r.name == name) out.push_back(r);
  return out;
}

}  // namespace kt
