// One lock guards the script, the records and the file; worker threads are
// kept so tests and shutdown can wait for them. The log file is opened,
// appended and closed per call: calls are rare, and a crash never leaves a
// line half-buffered in memory.
#include "engine/services/AnalyticsService.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"

namespace ke {

namespace fs = std::filesystem;

namespace {

struct State {
  std::mutex mutex;
  AnalyticsService::Script script;
  std::deque<AnalyticsService::Record> records;
  bool analyticsEnabled = true;
  bool crashEnabled = true;
  bool verbose = false;
  bool reportedWriteFailure = false;
  std::string installationId;
  std::mutex workerMutex;
  std::vector<std::thread> workers;
  // At exit: a joinable thread left in the list would end the program.
  // A worker may add another while we wait, so take the list under the lock.
  ~State() {
    for (;;) {
      std::vector<std::thread> batch;
      {
        std::lock_guard<std::mutex> lock(workerMutex);
        batch.swap(workers);
      }
      if (batch.empty()) return;
      for (auto& t : batch)
        if (t.joinable()) t.join();
    }
  }
};

State& S() {
  static State s;
  return s;
}

void StartWorker(std::function<void()> work) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.workerMutex);
  s.workers.emplace_back(std::move(work));
}

nlohmann::json ToJson(const AnalyticsService::Value& v) {
  if (const auto* t = std::get_if<std::string>(&v)) return *t;
  if (const auto* i = std::get_if<int64_t>(&v)) return *i;
  return std::get<double>(v);
}

// Caller holds the lock.
void Append(State& s, AnalyticsService::Record record) {
  nlohmann::json line = {{"time", Clock::UtcNow().ToIsoString()}, {"kind", record.kind}, {"name", record.name}};
  nlohmann::json params = nlohmann::json::object();
  for (const auto& p : record.parameters) params[p.name] = ToJson(p.value);
  line["parameters"] = std::move(params);
  // Names and values come from the game and from feeds: never let a bad
  // byte sequence stop the line from being written.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (s.verbose) Log::Info("Analytics - " + text.substr(0, text.size() - 1));

  s.records.push_back(std::move(record));
  while (s.records.size() > AnalyticsService::kMaxRecords) s.records.pop_front();

  const std::string dir = DataPaths::PersistentDataPath();
  if (dir.empty()) return;  // reported by DataPaths
  const fs::path path = fs::path(dir) / "analytics.jsonl";
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (!ec && size + text.size() > AnalyticsService::maxFileBytes) {
    fs::rename(path, fs::path(dir) / "analytics.1.jsonl", ec);
    if (ec) fs::remove(path, ec);
  }
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << text;
  out.flush();
  if (!out && !s.reportedWriteFailure) {
    s.reportedWriteFailure = true;  // once per run, not once per event
    Log::Error("Analytics log not written", path.string());
  }
}

void Keep(AnalyticsService::Record r, bool crash) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (crash ? !s.crashEnabled : !s.analyticsEnabled) return;
  Append(s, std::move(r));
}

std::string NewInstallationId() {
  std::random_device rd;
  std::mt19937_64 gen((uint64_t(rd()) << 32) ^ rd());
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 22; ++i) id.push_back(hex[gen() & 15]);
  return id;
}

}  // namespace

bool AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  Script script;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    script = S().script;
  }
  if (script.checkFailsToStart) return false;
  if (!script.status) return true;  // a check that never answers
  const DependencyStatus status = *script.status;
  StartWorker([done = std::move(done), status] {
    if (done) done(status);
  });
  return true;
}

bool AnalyticsService::GetInstallationIdAsync(std::function<void(std::string)> done) {
  std::string id;
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.script.hasInstallations) return false;
    if (s.installationId.empty()) s.installationId = NewInstallationId();
    id = s.installationId;
  }
  StartWorker([done = std::move(done), id] {
    if (done) done(id);
  });
  return true;
}

void AnalyticsService::SetLogLevel(bool verbose) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().verbose = verbose;
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  Keep({"event", name, parameters}, false);
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  Keep({"user_property", name, {{name, value}}}, false);
}

void AnalyticsService::SetUserId(const std::string& id) { Keep({"user_id", "", {{"text", id}}}, false); }

void AnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().analyticsEnabled = enabled;
}

void AnalyticsService::CrashLog(const std::string& line) { Keep({"crash_log", "", {{"text", line}}}, true); }

void AnalyticsService::CrashRecordException(const std::string& what) {
  Keep({"crash_exception", "", {{"text", what}}}, true);
}

void AnalyticsService::CrashSetCustomKey(const std::string& key, const std::string& value) {
  Keep({"crash_key", key, {{key, value}}}, true);
}

void AnalyticsService::CrashSetUserId(const std::string& id) { Keep({"crash_user_id", "", {{"text", id}}}, true); }

void AnalyticsService::SetCrashCollectionEnabled(bool enabled) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().crashEnabled = enabled;
}

std::vector<AnalyticsService::Record> AnalyticsService::Records() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return {S().records.begin(), S().records.end()};
}

std::string AnalyticsService::LogFilePath() {
  const std::string dir = DataPaths::PersistentDataPath();
  return dir.empty() ? std::string() : (fs::path(dir) / "analytics.jsonl").string();
}

void AnalyticsService::SetScript(const Script& script) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().script = script;
}

void AnalyticsService::JoinWorkers() {
  State& s = S();
  // A worker may start another (the id after the check), so loop until none.
  for (;;) {
    std::vector<std::thread> batch;
    {
      std::lock_guard<std::mutex> lock(s.workerMutex);
      batch.swap(s.workers);
    }
    if (batch.empty()) return;
    for (auto& t : batch)
      if (t.joinable()) {
        if (t.get_id() == std::this_thread::get_id())
          t.detach();  // finishing on its own
        else
          t.join();
      }
  }
}

void AnalyticsService::ResetForTests() {
  JoinWorkers();
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.script = Script{};
  s.records.clear();
  s.analyticsEnabled = s.crashEnabled = true;
  s.verbose = false;
  s.reportedWriteFailure = false;
  maxFileBytes = 1u << 20;
}

}  // namespace ke
