/*
 * Turns typed C++ calls into calls by class handle and method name on the Android plug-in. The
 * operations go through CallStatic or CallStaticVoid, which run the set-up first, so they work
 * even when no VornikCore component has woken. The set-up state and class handles are static and
 * shared by the whole run. A failed call looks the same to the caller as a real zero, false or
 * empty answer, except for the safe area, which falls back to the full screen.
 */
#include "game/services/VornikCore.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Object.h"

namespace kv {

using ke::VornikPlugin;
using JO = ke::VornikPlugin::JavaObject;

namespace {

// Nearest integer, a half going to the even neighbour, then clamped; a
// strength that is not a number gives the lowest.
int RoundClamped(float strength, double scale, int lo, int hi) {
  // nearbyint follows the current rounding mode; halves go to even under the default one. The
  // product is taken in double and clamped before the cast, so a huge strength cannot overflow the
  // int.
  const double v = std::nearbyint(double(strength) * scale);
  // Written as a negated test because a comparison with NaN is false, which sends NaN to `lo`; `v
  // < lo` would let it through to the cast.
  if (!(v >= lo)) return lo;
  if (v > hi) return hi;
  return int(v);
}

}  // namespace

void VornikCore::Awake() {
  // The flag stays set when the first component goes away, so a later one, for instance from
  // another scene, also removes itself. The operations are static and do not need the component.
  if (isPluginInterfaceReady) {
    Destroy(this);  // one bridge per run
    return;
  }
  isPluginInterfaceReady = true;
  SetupJavaNativeInterfaceIfNotSetup();
}

void VornikCore::SetupJavaNativeInterfaceIfNotSetup() {
  if (isJNISetup) return;
  const int attached = VornikPlugin::AttachCurrentThread();
  // Returning with isJNISetup still false is what lets the next operation try again.
  if (attached < 0) {
    ke::Log::Error("Failed to setup the VornikCore JNI! Could not attach current thread to Java VM (" +
                   std::to_string(attached) + ")");
    return;
  }
  activity = true;
  context = true;
  appInfo = VornikPlugin::FindClass("com.vornik.vornikcore.AppInfo");
  localNotifications = VornikPlugin::FindClass("com.vornik.vornikcore.LocalNotifications");
  systemInfo = VornikPlugin::FindClass("com.vornik.vornikcore.SystemInfo");
  toasts = VornikPlugin::FindClass("com.vornik.vornikcore.Toasts");
  vibration = VornikPlugin::FindClass("com.vornik.vornikcore.Vibration");
  // Set whatever FindClass returned: a class that was not found keeps its empty handle for the
  // rest of the run and is not looked up again.
  isJNISetup = true;
}

// The handle comes by reference on purpose. On the first call it is still 0 when the arguments are
// evaluated, and the set-up inside fills it; a copy would stay 0 and that first call would be
// lost. R must be exactly the kind the plug-in answers with, as there is no conversion: an int32_t
// answer read as int64_t gives 0.
template <class R>
R VornikCore::CallStatic(const int& classHandle, const char* method, std::vector<Arg> args) {
  SetupJavaNativeInterfaceIfNotSetup();
  if (!classHandle) return R{};
  const VornikPlugin::Answer answer = VornikPlugin::CallStatic(classHandle, method, args);
  if (const R* r = std::get_if<R>(&answer)) return *r;
  return R{};
}

// Takes the handle by reference for the same reason as CallStatic, and ignores the answer.
void VornikCore::CallStaticVoid(const int& classHandle, const char* method, std::vector<Arg> args) {
  SetupJavaNativeInterfaceIfNotSetup();
  if (!classHandle) return;
  VornikPlugin::CallStatic(classHandle, method, args);
}

// 0.5 gives 127.5, which goes to the even 128, and 1.0 gives 255. Zero or a negative strength
// still gives 1, so it does not mean "off"; StopVibration is the call for that.
int VornikCore::VibrationAmplitude(float strength) { return RoundClamped(strength, 255.0, 1, 255); }
// 0.5 gives 2, 0.625 gives 2.5 and so the even 2, and 0.9 gives 3.6 and so 4.
int VornikCore::HapticLevel(float strength) { return RoundClamped(strength, 4.0, 1, 4); }

std::string VornikCore::GetPackageList(const std::string& searchString) {
  return CallStatic<std::string>(appInfo, "GetPackageList", {JO::Context, searchString});
}

int64_t VornikCore::GetAppInstallTimestamp() {
  return CallStatic<int64_t>(appInfo, "GetInstallTimestamp", {JO::Context});
}

void VornikCore::DoHapticFeedback(float strength, bool overrideSystemSettings) {
  CallStaticVoid(vibration, "DoHapticFeedback",
                 {JO::Activity, JO::Context, int32_t(HapticLevel(strength)), overrideSystemSettings});
}

void VornikCore::DoVibration(int64_t milliseconds, float strength) {
  // The duration travels as a 64-bit integer and the amplitude as a 32-bit one; the explicit types
  // decide which kind of argument the plug-in receives.
  CallStaticVoid(vibration, "DoVibrate", {JO::Context, milliseconds, int32_t(VibrationAmplitude(strength))});
}

void VornikCore::StopVibration() { CallStaticVoid(vibration, "StopVibrate", {}); }

int64_t VornikCore::GetMillisecondsSinceBoot() {
  return CallStatic<int64_t>(systemInfo, "GetMillisecondsSinceBoot", {});
}

int VornikCore::GetAndroidAPILevel() { return CallStatic<int32_t>(systemInfo, "GetAPILevel", {}); }

// False can also mean that the bridge gave no answer.
bool VornikCore::DeviceHasNotch() {
  return CallStatic<bool>(systemInfo, "HasNotchCutout", {JO::Activity, JO::Context});
}

ke::Rect VornikCore::GetScreenSafeArea(bool avoidNavigationBar) {
  const auto zone =
      CallStatic<std::vector<int32_t>>(systemInfo, "GetSafeZone", {JO::Activity, JO::Context, avoidNavigationBar});
  // The four numbers fill the Rect in the order they arrive. Any other count, including the empty
  // list of a failed call, takes the fallback below.
  if (zone.size() == 4) return {float(zone[0]), float(zone[1]), float(zone[2]), float(zone[3])};
  // The platform's own safe area: the whole screen on the desktop.
  return {0.0f, 0.0f, float(ke::Screen::width()), float(ke::Screen::height())};
}

// The sizes and densities here are 0 when the call fails, so check them before dividing by one.
int VornikCore::GetScreenWidth() { return CallStatic<int32_t>(systemInfo, "GetWidth", {JO::Activity, JO::Context}); }
int VornikCore::GetScreenHeight() { return CallStatic<int32_t>(systemInfo, "GetHeight", {JO::Activity, JO::Context}); }
void VornikCore::OpenSettingsApp() { CallStaticVoid(systemInfo, "OpenSettingsApp", {JO::Activity, JO::Context}); }
int VornikCore::GetDensity() { return CallStatic<int32_t>(systemInfo, "GetDensity", {JO::Context}); }
float VornikCore::GetXDPI() { return CallStatic<float>(systemInfo, "GetXDPI", {JO::Context}); }
float VornikCore::GetYDPI() { return CallStatic<float>(systemInfo, "GetYDPI", {JO::Context}); }
int64_t VornikCore::GetUsedMemory() { return CallStatic<int64_t>(systemInfo, "GetUsedMemory", {}); }
int64_t VornikCore::GetTotalMemory() { return CallStatic<int64_t>(systemInfo, "GetTotalMemory", {}); }
int64_t VornikCore::GetMaxMemory() { return CallStatic<int64_t>(systemInfo, "GetMaxMemory", {}); }
int64_t VornikCore::GetFreeMemory() { return CallStatic<int64_t>(systemInfo, "GetFreeMemory", {}); }

void VornikCore::DisplayToastMessage(const std::string& toastMessage, int secondsToShowToast) {
  CallStaticVoid(toasts, "Show", {JO::Context, toastMessage, int32_t(secondsToShowToast)});
}

void VornikCore::CancelToastMessage() { CallStaticVoid(toasts, "Hide", {}); }

void VornikCore::CreateNotificationGroup(const std::string& groupId, const std::string& groupName) {
  CallStaticVoid(localNotifications, "CreateNotificationGroup", {JO::Context, groupId, groupName});
}

void VornikCore::CreateNotificationChannel(const std::string& channelId, const std::string& groupId,
                                           const std::string& channelName, const std::string& channelDescription,
                                           bool showOnStatusBar, bool playSound, bool showHeadsUp) {
  CallStaticVoid(
      localNotifications, "CreateNotificationChannel",
      {JO::Context, channelId, groupId, channelName, channelDescription, showOnStatusBar, playSound, showHeadsUp});
}

void VornikCore::SendNotification(int notificationId, const std::string& channelId, const std::string& messageTitle,
                                  const std::string& messageBody, int sendAfterSeconds,
                                  const std::string& smallIconName, const std::string& largeIconName,
                                  bool dismissAfterTapped) {
  // Context comes before Activity here and in CancelNotification, the reverse of the systemInfo
  // calls; the list is positional, so the order matters.
  CallStaticVoid(localNotifications, "SendNotification",
                 {JO::Context, JO::Activity, int32_t(notificationId), channelId, messageTitle, messageBody,
                  int32_t(sendAfterSeconds), smallIconName, largeIconName, dismissAfterTapped});
}

// The id is the one given to SendNotification.
void VornikCore::CancelNotification(int notificationId) {
  CallStaticVoid(localNotifications, "CancelNotification", {JO::Context, JO::Activity, int32_t(notificationId)});
}

std::string VornikCore::GetLaunchIntentExtras() {
  return CallStatic<std::string>(localNotifications, "GetLaunchIntentExtras", {JO::Activity});
}

// Passes the raw attach result out through `e`, negative for failure. It does not look up the
// classes; the first operation still does that.
bool VornikCore::AttachCurrentThread(int& e) {
  e = VornikPlugin::AttachCurrentThread();
  return e >= 0;
}

// Leaves isJNISetup as it is, so a later operation goes straight to its call without attaching
// again.
void VornikCore::DetachCurrentThread() { VornikPlugin::DetachCurrentThread(); }

void VornikCore::ResetForTests() {
  // The flag and the handles must be cleared together: with isJNISetup left true, the zero handles
  // would never be filled and each operation would return its default.
  isPluginInterfaceReady = isJNISetup = activity = context = false;
  appInfo = localNotifications = systemInfo = toasts = vibration = 0;
}

void VornikCore::Reflect() { ke::Registry::Class<VornikCore, ke::Component>("VornikCore"); }

}  // namespace kv
