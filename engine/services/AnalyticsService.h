#pragma once
// The desktop stand-in of the phone's analytics and crash-report service.
// Its start-up check answers on a worker thread, as the real service does;
// what reaches it is appended as one JSON line per call to "analytics.jsonl"
// in the data folder (moved to "analytics.1.jsonl" when it would pass
// `maxFileBytes`), so a player or tester can read what was sent, and kept in
// memory (the newest `kMaxRecords`) for tests and the viewer.
//
// Thread-safe: every call may come from any thread. Callbacks of the async
// calls run on the service's worker threads; JoinWorkers waits for them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ke {

class AnalyticsService {
 public:
  enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
  };
  using Value = std::variant<std::string, int64_t, double>;
  struct Parameter {
    std::string name;
    Value value;
  };
  // kind: "event", "user_property", "user_id", "crash_log", "crash_exception",
  // "crash_key", "crash_user_id"; an event's parameters, a property's or
  // key's single value under its name, a line or id as the value of "text".
  struct Record {
    std::string kind;
    std::string name;
    std::vector<Parameter> parameters;
  };

  static constexpr const char* kScreenViewEvent = "screen_view";
  static constexpr const char* kScreenNameParameter = "screen_name";
  static constexpr size_t kMaxRecords = 1000;
  static inline size_t maxFileBytes = 1u << 20;

  // Start-up. False when the check could not be started (then `done` never
  // runs); otherwise `done` runs once on a worker thread, unless the script
  // says the check never answers.
  static bool CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  // False when the service has no installation object.
  static bool GetInstallationIdAsync(std::function<void(std::string)> done);
  static void SetLogLevel(bool verbose);

  static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
  static void SetUserProperty(const std::string& name, const std::string& value);
  static void SetUserId(const std::string& id);
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static void CrashLog(const std::string& line);
  static void CrashRecordException(const std::string& what);
  static void CrashSetCustomKey(const std::string& key, const std::string& value);
  static void CrashSetUserId(const std::string& id);
  static void SetCrashCollectionEnabled(bool enabled);

  static std::vector<Record> Records();
  static std::string LogFilePath();  // empty when the data folder is unavailable

  // What the stand-in answers; tests script the device.
  struct Script {
    std::optional<DependencyStatus> status = DependencyStatus::Available;  // nullopt: never answers
    bool checkFailsToStart = false;
    bool hasInstallations = true;
  };
  static void SetScript(const Script& script);
  static void JoinWorkers();
  static void ResetForTests();
};

}  // namespace ke
