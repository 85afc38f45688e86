// Each deferring operation: clean, drop on an empty required text, queue a
// repeat of itself with the cleaned texts while the service is not ready,
// then the reserved test, then the service. Cleaning is idempotent, so the
// repeat cleans again and changes nothing.
#include "game/services/FirebaseAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "game/services/FirebaseManager.h"

namespace kv {

using ke::AnalyticsService;

namespace {

// Matched whole against the name, so entries must be in cleaned form: an event called "Session
// Start" reaches the test as "session_start" and is caught.
const char* const kReserved[] = {"app_clear_data",
                                 "app_uninstall",
                                 "app_update",
                                 "error",
                                 "first_open",
                                 "first_visit",
                                 "in_app_purchase",
                                 "notification_dismiss",
                                 "notification_foreground",
                                 "notification_open",
                                 "notification_receive",
                                 "os_update",
                                 "session_start",
                                 "user_engagement"};

// Length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
  // Only the lead byte is judged. Continuation bytes (0x80 to 0xBF), 0xC0, 0xC1 and anything above
  // 0xF4 cannot start a valid sequence, so each counts as a single byte and the caller's loop
  // still moves on.
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace

// Copies the text one character at a time, lower-casing it and replacing spaces, brackets and, in
// names, dots, until the limit for its type is reached. "Level 1.5 (Boss)" becomes
// "level_1_5__boss_" as an event name and "level_1.5__boss_" as a parameter value. Non-empty input
// never comes out empty, because every limit leaves room for the first character; the callers'
// empty tests therefore catch only empty arguments.
std::string FirebaseAnalyticsManager::FixFormatting(const std::string& input, FormatType type) {
  if (input.empty()) return {};
  // These starting values also serve a type outside the enum, which matches no case: 24 units,
  // dots replaced.
  size_t maxUnits = 24;
  bool keepDots = false;
  switch (type) {
    case EventName:
    case EventParameterName:
      maxUnits = 40;
      break;
    case EventParameterValue:
      maxUnits = 100;
      keepDots = true;
      break;
    case UserPropertyName:
      maxUnits = 24;
      break;
    case UserPropertyValue:
      maxUnits = 36;
      keepDots = true;
      break;
  }
  std::string out;
  out.reserve(input.size());
  size_t units = 0;  // 16-bit text units, as the service counts
  for (size_t i = 0; i < input.size();) {
    const unsigned char c = static_cast<unsigned char>(input[i]);
    size_t len = SequenceLength(c);
    // A sequence cut off by the end of the input is taken byte by byte, which keeps the reads
    // below inside the string.
    if (i + len > input.size()) len = 1;
    // Four-byte sequences lie above U+FFFF and take two UTF-16 units. With 39 of 40 units used, an
    // emoji no longer fits and the result ends at 39.
    const size_t need = len == 4 ? 2 : 1;
    // A character that would not fit whole is dropped with all after it.
    if (units + need > maxUnits) break;
    units += need;
    if (len == 1) {
      if (c == ' ' || c == '(' || c == ')' || (c == '.' && !keepDots))
        out.push_back('_');
      else if (c >= 'A' && c <= 'Z')
        out.push_back(char(c - 'A' + 'a'));
      else
        out.push_back(char(c));
    } else if (len == 2 && c == 0xC3) {
      // Latin-1 capitals U+00C0..U+00DE (but the multiplication sign) lower-case invariantly.
      const unsigned char t = static_cast<unsigned char>(input[i + 1]);
      out.push_back(char(c));
      // In UTF-8 the small letter's second byte is 0x20 above the capital's: C3 89 (É) becomes C3
      // A9 (é). Small letters start at 0xA0, outside the tested range, so a second cleaning leaves
      // them alone.
      out.push_back(char(t >= 0x80 && t <= 0x9E && t != 0x97 ? t + 0x20 : t));
    } else {
      out.append(input, i, len);
    }
    i += len;
  }
  return out;
}

// Logs the error itself, so a caller only has to return on true. With no live manager the answer
// is false, as it is with debugMode off.
bool FirebaseAnalyticsManager::IsReserved(const std::string& name) {
  FirebaseManager* manager = FirebaseManager::instance.get();
  if (!manager || !manager->debugMode) return false;
  for (const char* reserved : kReserved)
    if (name == reserved) {
      ke::Log::Error(name + " is reserved for internal use and cannot be used as an event name!");
      return true;
    }
  return false;
}

// On false the action has been handed over and the caller must return, or the call would be made
// twice. On true the action is discarded and the caller carries on itself. Readiness can arrive
// between the test and the queueing; AddToInitialiseQueue handles a call that comes after the
// drain.
bool FirebaseAnalyticsManager::IsFirebaseInitialised(std::function<void()> action) {
  if (FirebaseManager::IsInitialised()) return true;
  FirebaseManager::AddToInitialiseQueue(std::move(action));
  return false;
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventName) {
  const std::string name = FixFormatting(eventName, EventName);
  if (name.empty()) return;
  // The lambda holds its own copy of the cleaned name, because the caller's string may be gone
  // when the queue is drained. The repeat enters this method again from the top and then passes
  // this test.
  if (!IsFirebaseInitialised([name] { LogEvent(name); })) return;
  if (IsReserved(name)) return;
  AnalyticsService::LogEvent(name, {});
}

void FirebaseAnalyticsManager::LogEvent(const std::string&, const std::string&) {
  ke::Log::Error(
      "Analytics event not sent - the two-text form is obsolete; an event needs a category, a name within the "
      "category and a value within the event");
}

// Only the category is cleaned. The parameters go on exactly as given, even an empty list, so the
// caller must keep their names and values within the service's rules.
void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory, const std::vector<Parameter>& parameters) {
  const std::string name = FixFormatting(eventCategory, EventName);
  if (name.empty()) return;
  if (!IsFirebaseInitialised([name, parameters] { LogEvent(name, parameters); })) return;
  if (IsReserved(name)) return;
  AnalyticsService::LogEvent(name, parameters);
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory, const std::string& eventLabel,
                                        const std::string& eventValue) {
  const std::string name = FixFormatting(eventCategory, EventName);
  const std::string label = FixFormatting(eventLabel, EventParameterName);
  const std::string value = FixFormatting(eventValue, EventParameterValue);
  // One empty text drops the whole event; it is not sent with the parameter left out.
  if (name.empty() || label.empty() || value.empty()) return;
  if (!IsFirebaseInitialised([name, label, value] { LogEvent(name, label, value); })) return;
  if (IsReserved(name)) return;
  AnalyticsService::LogEvent(name, {{label, value}});
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory, const std::string& eventLabel,
                                        long long eventValue) {
  const std::string name = FixFormatting(eventCategory, EventName);
  const std::string label = FixFormatting(eventLabel, EventParameterName);
  // Only the texts can drop the call: a value of 0 is sent like any other number.
  if (name.empty() || label.empty()) return;
  if (!IsFirebaseInitialised([name, label, eventValue] { LogEvent(name, label, eventValue); })) return;
  if (IsReserved(name)) return;
  AnalyticsService::LogEvent(name, {{label, int64_t(eventValue)}});
}

// Needed for overload resolution too: without it a plain int would convert equally well to long
// long and to float, and the call would be ambiguous.
void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory, const std::string& eventLabel,
                                        int eventValue) {
  LogEvent(eventCategory, eventLabel, static_cast<long long>(eventValue));
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventCategory, const std::string& eventLabel,
                                        float eventValue) {
  const std::string name = FixFormatting(eventCategory, EventName);
  const std::string label = FixFormatting(eventLabel, EventParameterName);
  if (name.empty() || label.empty()) return;
  if (!IsFirebaseInitialised([name, label, eventValue] { LogEvent(name, label, eventValue); })) return;
  if (IsReserved(name)) return;
  // Widening to double is exact but shows the float's own rounding: 0.5f arrives as 0.5, 0.1f as
  // about 0.100000001.
  AnalyticsService::LogEvent(name, {{label, static_cast<double>(eventValue)}});
}

// The screen name travels as a parameter value but is cleaned by the event-name rules, so
// "Shop.Main" is sent as "shop_main" and cut at 40 units. The event name is the service's own
// constant, which is why there is no reserved test.
void FirebaseAnalyticsManager::LogScreen(const std::string& screenName) {
  const std::string name = FixFormatting(screenName, EventName);
  if (name.empty()) return;
  if (!IsFirebaseInitialised([name] { LogScreen(name); })) return;
  AnalyticsService::LogEvent(AnalyticsService::kScreenViewEvent, {{AnalyticsService::kScreenNameParameter, name}});
}

// The message is neither cleaned nor shortened, and an empty one is passed on as well.
void FirebaseAnalyticsManager::LogError(const std::string& errorMessage) {
  if (!IsFirebaseInitialised([errorMessage] { LogError(errorMessage); })) return;
  AnalyticsService::CrashLog(errorMessage);
}

void FirebaseAnalyticsManager::LogException(const std::exception& exception) {
  // The exception is gone by the time a queued call runs, so its text is copied here. The queued
  // action goes to the service directly, since there is no exception left to pass to this method
  // again.
  const std::string what = exception.what();
  if (!IsFirebaseInitialised([what] { AnalyticsService::CrashRecordException(what); })) return;
  AnalyticsService::CrashRecordException(what);
}

// Sets the property for analytics and, under the same cleaned name, as a key on crash reports. An
// empty value drops the call, so a property cannot be cleared this way.
void FirebaseAnalyticsManager::SetUserProperty(const std::string& propertyName, const std::string& propertyValue) {
  const std::string name = FixFormatting(propertyName, UserPropertyName);
  const std::string value = FixFormatting(propertyValue, UserPropertyValue);
  if (name.empty() || value.empty()) return;
  if (!IsFirebaseInitialised([name, value] { SetUserProperty(name, value); })) return;
  if (IsReserved(name)) return;
  AnalyticsService::SetUserProperty(name, value);
  AnalyticsService::CrashSetCustomKey(name, value);
}

// Switches made before readiness wait in the queue and run in the order they were made.
void FirebaseAnalyticsManager::SetAnalyticsEnabled(bool wantEnabled) {
  if (!IsFirebaseInitialised([wantEnabled] { SetAnalyticsEnabled(wantEnabled); })) return;
  AnalyticsService::SetAnalyticsCollectionEnabled(wantEnabled);
}

void FirebaseAnalyticsManager::SetCrashlyticsEnabled(bool wantEnabled) {
  if (!IsFirebaseInitialised([wantEnabled] { SetCrashlyticsEnabled(wantEnabled); })) return;
  AnalyticsService::SetCrashCollectionEnabled(wantEnabled);
}

// The id goes to both analytics and crash reports exactly as given: it is not cleaned, and an
// empty one is not dropped.
void FirebaseAnalyticsManager::SetUserId(const std::string& userId) {
  // Static state only: the queued repeat must not depend on this component.
  if (!IsFirebaseInitialised([userId] {
        if (IsReserved(userId)) return;
        AnalyticsService::SetUserId(userId);
        AnalyticsService::CrashSetUserId(userId);
      }))
    return;
  if (IsReserved(userId)) return;
  AnalyticsService::SetUserId(userId);
  AnalyticsService::CrashSetUserId(userId);
}

void FirebaseAnalyticsManager::Awake() { SubscribeToReadiness(); }

void FirebaseAnalyticsManager::SubscribeToReadiness() {
  // A non-zero token marks a live subscription. Both Awake and FirebaseManager::Awake come here,
  // and a second handler would send "app_open" again.
  if (m_readyToken) return;
  m_readyToken = FirebaseManager::OnFirebaseInitialised.Add([this] { OnReady(); });
}

void FirebaseAnalyticsManager::OnDestroy() {
  // The handler captures a bare `this`, so it must be off the event before the component goes
  // away.
  if (m_readyToken) FirebaseManager::OnFirebaseInitialised.Remove(m_readyToken);
  m_readyToken = 0;
}

// Runs once, taking itself off the event first. The user id is set before "app_open" so that the
// event already belongs to that user. The ready flag is set before the event is raised, so these
// calls normally go straight to the service while earlier ones still wait for the drain.
void FirebaseAnalyticsManager::OnReady() {
  FirebaseManager::OnFirebaseInitialised.Remove(m_readyToken);
  m_readyToken = 0;
  if (FirebaseManager* manager = FirebaseManager::instance.get()) SetUserId(manager->persistantUserId);
  LogEvent("app_open");
}

void FirebaseAnalyticsManager::Reflect() {
  ke::Registry::Class<FirebaseAnalyticsManager, ke::Component>("FirebaseAnalyticsManager");
}

}  // namespace kv
