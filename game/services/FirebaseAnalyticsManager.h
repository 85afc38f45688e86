#pragma once
// The static analytics and crash-report wrapper every subsystem calls, from
// any thread, at any time. Names and values are cleaned to the service's
// rules (FixFormatting) and calls whose required texts come out empty are
// dropped; a call made before the service is ready waits in FirebaseManager's
// queue with its cleaned texts and is repeated once the service is up. The
// reserved-name test runs only when a call is finally sent, and only while
// FirebaseManager's debugMode is on.
//
// The component itself lives on FirebaseManager's object: when the service
// comes up it sets the user id and sends "app_open" ahead of the queue.
#include <exception>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/services/AnalyticsService.h"

namespace kv {

class FirebaseAnalyticsManager : public ke::Component {
 public:
  enum FormatType : int {  // fixed type: a value from outside the list stays well defined
    EventName = 0,
    EventParameterName = 1,
    EventParameterValue = 2,
    UserPropertyName = 3,
    UserPropertyValue = 4
  };
  using Parameter = ke::AnalyticsService::Parameter;

  static void LogEvent(const std::string& eventName);
  // Obsolete form: logs an error and sends nothing.
  static void LogEvent(const std::string& eventCategory, const std::string& eventValue);
  static void LogEvent(const std::string& eventCategory, const std::vector<Parameter>& eventParameters);
  static void LogEvent(const std::string& eventCategory, const std::string& eventLabel, const std::string& eventValue);
  static void LogEvent(const std::string& eventCategory, const std::string& eventLabel, const char* eventValue) {
    LogEvent(eventCategory, eventLabel, std::string(eventValue ? eventValue : ""));
  }
  static void LogEvent(const std::string& eventCategory, const std::string& eventLabel, int eventValue);
  static void LogEvent(const std::string& eventCategory, const std::string& eventLabel, long long eventValue);
  static void LogEvent(const std::string& eventCategory, const std::string& eventLabel, float eventValue);
  static void LogScreen(const std::string& screenName);
  static void LogError(const std::string& errorMessage);
  static void LogException(const std::exception& exception);
  static void SetUserProperty(const std::string& propertyName, const std::string& propertyValue);
  static void SetAnalyticsEnabled(bool wantEnabled);
  static void SetCrashlyticsEnabled(bool wantEnabled);
  void SetUserId(const std::string& userId);

  static std::string FixFormatting(const std::string& input, FormatType type);
  static bool IsReserved(const std::string& inPropertyName);
  // True when the service is ready; otherwise queues `action` and is false.
  static bool IsFirebaseInitialised(std::function<void()> action);

  void Awake() override;
  void OnDestroy() override;
  // Idempotent; FirebaseManager calls it so the wrapper answers readiness first.
  void SubscribeToReadiness();

  static void Reflect();

 private:
  void OnReady();
  int m_readyToken = 0;
};

}  // namespace kv
