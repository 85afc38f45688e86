#pragma once
// Static analytics wrapper every subsystem calls. Names are cleaned to the
// service's rules and empty ones dropped. Until the analytics service proper
// is wired in, what would reach it is kept in memory (`SentEvents`), which is
// also what tests read.
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/Component.h"

namespace kv {

class FirebaseAnalyticsManager : public ke::Component {
 public:
  enum FormatType { EventName = 0, EventParameterName = 1, EventParameterValue = 2, UserPropertyName = 3,
                    UserPropertyValue = 4 };

  using Value = std::variant<std::monostate, std::string, long long, double>;
  struct SentEvent {
    std::string name;       // cleaned event name ("screen_view" for screens)
    std::string parameter;  // cleaned parameter name ("screen_name" for screens), empty for none
    Value value;
  };

  static void LogEvent(const std::string& eventName);
  static void LogEvent(const std::string& eventCategory, const std::string& eventLabel,
                       const std::string& eventValue);
  static void LogEvent(const std::string& eventCategory, const std::string& eventLabel, int eventValue);
  static void LogEvent(const std::string& eventCategory, const std::string& eventLabel, long long eventValue);
  static void LogEvent(const std::string& eventCategory, const std::string& eventLabel, float eventValue);
  static void LogScreen(const std::string& screenName);

  static std::string FixFormatting(const std::string& input, FormatType type);

  static const std::vector<SentEvent>& SentEvents() { return s_sent; }
  static void ClearSentEvents() { s_sent.clear(); }

  static void Reflect();

 private:
  static void Send(SentEvent e);
  static inline std::vector<SentEvent> s_sent;
};

}  // namespace kv
