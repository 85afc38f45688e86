#pragma once
// The static bridge to the publisher's Android plug-in. Each operation makes
// sure the bridge is set up (attach the thread, the activity and context,
// the five plug-in classes), then calls the class's static method with its
// fixed argument list. When set-up failed, or the class is missing, an
// operation does nothing and one with a result gives its type's default; a
// failed thread attach is tried again by the next operation. On the desktop
// the plug-in is the stand-in ke::VornikPlugin. Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/services/VornikPlugin.h"
#include "engine/ui/RectTransform.h"

namespace kv {

class VornikCore : public ke::Component {
 public:
  static inline bool isPluginInterfaceReady = false;
  static inline bool isJNISetup = false;
  static inline bool activity = false;  // the activity and context were found
  static inline bool context = false;
  static inline int appInfo = 0, localNotifications = 0, systemInfo = 0, toasts = 0, vibration = 0;

  void Awake() override;

  static std::string GetPackageList(const std::string& searchString);
  static int64_t GetAppInstallTimestamp();
  static void DoHapticFeedback(float strength, bool overrideSystemSettings);
  static void DoVibration(int64_t milliseconds, float strength);
  static void StopVibration();
  static int64_t GetMillisecondsSinceBoot();
  static int GetAndroidAPILevel();
  static bool DeviceHasNotch();
  static ke::Rect GetScreenSafeArea(bool avoidNavigationBar);
  static int GetScreenWidth();
  static int GetScreenHeight();
  static void OpenSettingsApp();
  static int GetDensity();
  static float GetXDPI();
  static float GetYDPI();
  static int64_t GetUsedMemory();
  static int64_t GetTotalMemory();
  static int64_t GetMaxMemory();
  static int64_t GetFreeMemory();
  static void DisplayToastMessage(const std::string& toastMessage, int secondsToShowToast);
  static void CancelToastMessage();
  static void CreateNotificationGroup(const std::string& groupId, const std::string& groupName);
  static void CreateNotificationChannel(const std::string& channelId, const std::string& groupId,
                                        const std::string& channelName, const std::string& channelDescription,
                                        bool showOnStatusBar, bool playSound, bool showHeadsUp);
  static void SendNotification(int notificationId, const std::string& channelId, const std::string& messageTitle,
                               const std::string& messageBody, int sendAfterSeconds, const std::string& smallIconName,
                               const std::string& largeIconName, bool dismissAfterTapped);
  static void CancelNotification(int notificationId);
  static std::string GetLaunchIntentExtras();
  static bool AttachCurrentThread(int& e);
  static void DetachCurrentThread();

  // The amplitude and level sent for a strength (nearest, halves to even).
  static int VibrationAmplitude(float strength);
  static int HapticLevel(float strength);

  static void ResetForTests();
  static void Reflect();

 private:
  using Arg = ke::VornikPlugin::Arg;
  static void SetupJavaNativeInterfaceIfNotSetup();
  // The generic typed call: R's default when the class is empty or the
  // answer is of another kind.
  template <class R>
  static R CallStatic(const int& classHandle, const char* method, std::vector<Arg> args);
  static void CallStaticVoid(const int& classHandle, const char* method, std::vector<Arg> args);
};

}  // namespace kv
