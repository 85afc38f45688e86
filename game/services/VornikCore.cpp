#include "game/services/VornikCore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace kv {

void VornikCore::SendNotification(int notificationId, const std::string& channelId, const std::string& messageTitle,
                                  const std::string& messageBody, int sendAfterSeconds,
                                  const std::string& smallIconName, const std::string& largeIconName,
                                  bool dismissAfterTapped) {
  if (!pluginAvailable) return;
  // A notification with the same id replaces the earlier one, as the system does.
  CancelNotification(notificationId);
  Notification n{notificationId, channelId,     messageTitle,       messageBody,
                 sendAfterSeconds, smallIconName, largeIconName, dismissAfterTapped,
                 ke::Time::realtimeSinceStartup + double(sendAfterSeconds)};
  s_notifications.push_back(n);
}

void VornikCore::CancelNotification(int notificationId) {
  if (!pluginAvailable) return;
  std::erase_if(s_notifications, [&](const Notification& n) { return n.notificationId == notificationId; });
}

void VornikCore::DisplayToastMessage(const std::string& toastMessage, int secondsToShowToast) {
  if (!pluginAvailable) return;
  s_toasts.push_back({toastMessage, secondsToShowToast});
  ke::Log::Info("Toast: " + toastMessage);
}

void VornikCore::ResetForTests() {
  pluginAvailable = true;
  s_notifications.clear();
  s_toasts.clear();
}

}  // namespace kv
