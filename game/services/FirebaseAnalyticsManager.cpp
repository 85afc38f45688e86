#include "game/services/FirebaseAnalyticsManager.h"

#include "engine/reflect/Registry.h"

namespace kv {

std::string FirebaseAnalyticsManager::FixFormatting(const std::string& input, FormatType type) {
  if (input.empty()) return {};
  size_t maxLength = 24;
  bool keepDots = false;
  switch (type) {
    case EventName:
    case EventParameterName: maxLength = 40; break;
    case EventParameterValue: maxLength = 100; keepDots = true; break;
    case UserPropertyName: maxLength = 24; break;
    case UserPropertyValue: maxLength = 36; keepDots = true; break;
  }
  std::string out;
  out.reserve(input.size());
  for (char c : input) {
    if (c == ' ' || c == '(' || c == ')' || (c == '.' && !keepDots)) {
      out.push_back('_');
    } else if (c >= 'A' && c <= 'Z') {
      out.push_back(char(c - 'A' + 'a'));
    } else {
      out.push_back(c);
    }
  }
  if (out.size() > maxLength) out.resize(maxLength);
  return out;
}

void FirebaseAnalyticsManager::Send(SentEvent e) { s_sent.push_back(std::move(e)); }

void FirebaseAnalyticsManager::LogEvent(const std::string& eventName) {
  std::string name = FixFormatting(eventName, EventName);
  if (name.empty()) return;
  Send({name, {}, {}});
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory, const std::string& eventLabel,
                                        const std::string& eventValue) {
  std::string name = FixFormatting(eventCategory, EventName);
  std::string label = FixFormatting(eventLabel, EventParameterName);
  std::string value = FixFormatting(eventValue, EventParameterValue);
  if (name.empty() || label.empty() || value.empty()) return;
  Send({name, label, value});
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory, const std::string& eventLabel,
                                        long long eventValue) {
  std::string name = FixFormatting(eventCategory, EventName);
  std::string label = FixFormatting(eventLabel, EventParameterName);
  if (name.empty() || label.empty()) return;
  Send({name, label, eventValue});
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory, const std::string& eventLabel,
                                        int eventValue) {
  LogEvent(eventCategory, eventLabel, static_cast<long long>(eventValue));
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory, const std::string& eventLabel,
                                        float eventValue) {
  std::string name = FixFormatting(eventCategory, EventName);
  std::string label = FixFormatting(eventLabel, EventParameterName);
  if (name.empty() || label.empty()) return;
  Send({name, label, static_cast<double>(eventValue)});
}

void FirebaseAnalyticsManager::LogScreen(const std::string& screenName) {
  std::string name = FixFormatting(screenName, EventName);
  if (name.empty()) return;
  Send({"screen_view", "screen_name", name});
}

void FirebaseAnalyticsManager::Reflect() {
  ke::Registry::Class<FirebaseAnalyticsManager, ke::Component>("FirebaseAnalyticsManager");
}

}  // namespace kv
