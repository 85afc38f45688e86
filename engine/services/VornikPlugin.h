#pragma once
// The desktop stand-in of the publisher's Android plug-in, reached the way a
// game reaches the real one through the native interface: attach the thread,
// take the current activity and application context, look a class up by its
// full name, call one of its static methods by name with boxed arguments.
// Classes: com.vornik.vornikcore.AppInfo, LocalNotifications, SystemInfo,
// Toasts, Vibration.
//
// On the desktop: toasts go to the log and to `Toasts()` for the viewer;
// notifications are kept with their due time (UTC) in "notifications.json"
// in the data folder, so they survive the run as they would on a phone; the
// package list and the density are settings. Every call is recorded with its
// arguments. A call of an unknown method answers nothing and logs an error,
// as the Java-call layer does. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ke {

class VornikPlugin {
 public:
  enum class JavaObject { Activity, Context };
  using Arg = std::variant<bool, int32_t, int64_t, float, std::string, JavaObject>;
  using Answer = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string, std::vector<int32_t>>;
  struct Call {
    std::string className, method;
    std::vector<Arg> args;
  };
  struct Toast {
    std::string message;
    int seconds = 0;
    double shownAt = 0.0;  // real seconds since start
  };
  struct Notification {
    int id = 0;
    std::string channelId, title, body, smallIcon, largeIcon;
    bool dismissAfterTapped = true;
    double dueUnixSeconds = 0.0;
  };

  // Native interface.
  static int AttachCurrentThread();  // negative on failure
  static int DetachCurrentThread();
  // Handle of the class, 0 when it is not in the package.
  static int FindClass(const std::string& fullName);
  static Answer CallStatic(int classHandle, const std::string& method, const std::vector<Arg>& args);

  // Desktop settings (tests and the viewer set them).
  static inline std::vector<std::string> installedPackages = {};
  static inline std::optional<int> density;                // dots per inch; unset: the screen's; 0 or less: not said
  static inline std::vector<int32_t> safeZoneAnswer = {};  // empty: the screen
  static inline int attachResult = 0;
  static inline std::vector<std::string> missingClasses = {};

  // What the game asked for.
  static const std::vector<Call>& Calls();
  static const std::vector<Toast>& Toasts();
  static std::vector<Notification> PendingNotifications();
  static std::string NotificationsFilePath();

  static void ResetForTests();

 private:
  static Answer AppInfo(const std::string& method, const std::vector<Arg>& args);
  static Answer LocalNotifications(const std::string& method, const std::vector<Arg>& args);
  static Answer SystemInfo(const std::string& method, const std::vector<Arg>& args);
  static Answer Toasts(const std::string& method, const std::vector<Arg>& args);
  static Answer Vibration(const std::string& method, const std::vector<Arg>& args);
};

}  // namespace ke
