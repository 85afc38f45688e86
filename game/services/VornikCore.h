#pragma once
// Static bridge to the publisher's Android plug-in. The desktop build has no
// plug-in: the local stand-in records what would have been asked of it, so
// the viewer can show it and tests can read it.
#include <string>
#include <vector>

namespace kv {

class VornikCore {
 public:
  struct Notification {
    int notificationId = 0;
    std::string channelId, messageTitle, messageBody;
    int sendAfterSeconds = 0;
    std::string smallIconName, largeIconName;
    bool dismissAfterTapped = true;
    double dueRealtime = 0.0;  // real seconds since start when it would show
  };
  struct Toast {
    std::string message;
    int seconds = 0;
  };

  static void SendNotification(int notificationId, const std::string& channelId, const std::string& messageTitle,
                               const std::string& messageBody, int sendAfterSeconds, const std::string& smallIconName,
                               const std::string& largeIconName, bool dismissAfterTapped);
  static void CancelNotification(int notificationId);
  static void DisplayToastMessage(const std::string& toastMessage, int secondsToShowToast);

  // The stand-in plug-in: false makes every call do nothing, as on a device
  // without the plug-in.
  static inline bool pluginAvailable = true;
  static const std::vector<Notification>& PendingNotifications() { return s_notifications; }
  static const std::vector<Toast>& Toasts() { return s_toasts; }
  static void ResetForTests();

 private:
  static inline std::vector<Notification> s_notifications;
  static inline std::vector<Toast> s_toasts;
};

}  // namespace kv
