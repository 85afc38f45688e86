// The plug-in's five classes as plain functions behind one by-name call, so
// the bridge above it is exercised exactly as on a phone: class look-up,
// method name, argument order and kinds, answer kind.
#include "engine/services/VornikPlugin.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/storage/DataPaths.h"
#include "engine/time/Time.h"

namespace ke {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The order fixes the handles: FindClass answers index + 1 and the switch in CallStatic counts on
// it, so SystemInfo at index 2 is handle 3. A new or moved entry needs the switch and the literal
// 5 in both methods changed with it.
const char* const kClasses[] = {"com.vornik.vornikcore.AppInfo", "com.vornik.vornikcore.LocalNotifications",
                                "com.vornik.vornikcore.SystemInfo", "com.vornik.vornikcore.Toasts",
                                "com.vornik.vornikcore.Vibration"};
// Bounds the list both when Load reads the file and when SendNotification adds to it.
constexpr size_t kMaxNotifications = 64;
constexpr uintmax_t kMaxFileBytes = 256u << 10;

// One instance, shared by all the plug-in's calls and held without a lock, which is why they must
// stay on one thread.
struct State {
  std::vector<VornikPlugin::Call> calls;
  std::vector<VornikPlugin::Toast> toasts;
  std::vector<VornikPlugin::Notification> notifications;
  std::vector<std::string> groups, channels;
  // Set by the first Load and cleared only when ResetForTests replaces the whole state.
  bool loaded = false;
};
State& S() {
  static State s;
  return s;
}

// The kind must match exactly, as nothing is converted: an int32_t passed where int64_t is asked
// for gives the fallback, just like an argument that is absent.
template <class T>
T ArgAt(const std::vector<VornikPlugin::Arg>& args, size_t i, T fallback = {}) {
  if (i < args.size())
    if (const T* v = std::get_if<T>(&args[i])) return *v;
  return fallback;
}

// Empty when the data folder is unavailable; Load and Save then leave the disk alone and the lists
// live in memory only.
std::string FilePath() {
  const std::string dir = DataPaths::PersistentDataPath();
  return dir.empty() ? std::string() : (fs::path(dir) / "notifications.json").string();
}

// Notifications already due were shown while the game was away.
void Load(State& s) {
  if (s.loaded) return;
  // Set before the file is read, so a missing or unreadable file is tried and reported once, not
  // on every call.
  s.loaded = true;
  const std::string path = FilePath();
  std::error_code ec;
  if (path.empty() || !fs::exists(path, ec)) return;
  JsonLimits limits;
  limits.maxBytes = kMaxFileBytes;
  limits.maxDepth = 8;
  json doc;
  std::string err;
  if (!ReadJsonFile(path, doc, err, limits)) {
    Log::Error("Notifications file unreadable", err + ", starting empty");
    return;
  }
  JsonObjectReader file(doc, "", err);
  const json* list = file ? file.Array("notifications") : nullptr;
  if (!file || !list) {
    Log::Error("Notifications file unreadable",
               path + ": " + (err.empty() ? "no notifications list" : err) + ", starting empty");
    return;
  }
  // Read once, so all records are measured against the same instant.
  const double now = Clock::NowSeconds();
  // A bad record is dropped alone: the others still come.
  for (size_t i = 0; i < list->size() && s.notifications.size() < kMaxNotifications; ++i) {
    // A fresh error text per record keeps one record's failure from being reported against the
    // next.
    std::string itemErr;
    JsonObjectReader r((*list)[i], file.ItemPath("notifications", i), itemErr);
    VornikPlugin::Notification n;
    r.Opt("channelId", n.channelId)
        .Opt("title", n.title)
        .Opt("body", n.body)
        .Opt("smallIcon", n.smallIcon)
        .Opt("largeIcon", n.largeIcon)
        .Opt("dismissAfterTapped", n.dismissAfterTapped);
    bool ok = bool(r);
    // The id and the due time are required, since cancelling and replacing go by the id and the
    // test below needs the time. Either one missing or of the wrong kind fails the record.
    if (ok && r.Has("id")) {
      ok = JsonToInt(r.value().find("id").value(), n.id, itemErr);
    } else if (ok) {
      r.Fail("id", "missing");
      ok = false;
    }
    if (ok && r.Has("dueUnixSeconds")) {
      ok = JsonToDouble(r.value().find("dueUnixSeconds").value(), n.dueUnixSeconds, itemErr);
    } else if (ok) {
      r.Fail("dueUnixSeconds", "missing");
      ok = false;
    }
    if (!ok) {
      Log::Error("Notification record dropped", path + ": " + itemErr);
      continue;
    }
    // Strictly later than now: with now at 1000, a record due at 1000 is left out and one due at
    // 1000.5 is kept. The file itself changes only at the next Save.
    if (n.dueUnixSeconds > now) s.notifications.push_back(std::move(n));
  }
}

// Writes the complete state each time, so it must run after the change it is meant to keep. "due"
// repeats the time in readable form; Load takes only "dueUnixSeconds".
void Save(const State& s) {
  const std::string path = FilePath();
  if (path.empty()) return;
  json list = json::array();
  for (const auto& n : s.notifications)
    list.push_back({{"id", n.id},
                    {"channelId", n.channelId},
                    {"title", n.title},
                    {"body", n.body},
                    {"smallIcon", n.smallIcon},
                    {"largeIcon", n.largeIcon},
                    {"dismissAfterTapped", n.dismissAfterTapped},
                    {"dueUnixSeconds", n.dueUnixSeconds},
                    {"due", DateTime::FromUnixSeconds(n.dueUnixSeconds).ToIsoString()}});
  const json doc = {{"groups", s.groups}, {"channels", s.channels}, {"notifications", list}};
  // Written aside and renamed, so a crash leaves the old or the new list.
  // Per process: two runs sharing a folder never rename each other's file.
  const std::string tmp = path + ".tmp" + std::to_string(getpid());
  {
    // The inner block closes the stream before the rename below, so the file is moved only after
    // its buffer has been handed over.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    // With the replace handler, invalid UTF-8 in a title or body is substituted; the default
    // handler would throw here.
    out << doc.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    if (!out) {
      Log::Error("Notifications file not written", tmp);
      return;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) Log::Error("Notifications file not written", path + ": " + ec.message());
}

}  // namespace

int VornikPlugin::AttachCurrentThread() { return attachResult; }
int VornikPlugin::DetachCurrentThread() { return 0; }

// The missing list is looked at first, so a setting can hide a class that exists. Handles start at
// 1 to leave 0 for "not found".
int VornikPlugin::FindClass(const std::string& fullName) {
  if (std::find(missingClasses.begin(), missingClasses.end(), fullName) != missingClasses.end()) return 0;
  for (int i = 0; i < 5; ++i)
    if (fullName == kClasses[i]) return i + 1;
  return 0;
}

VornikPlugin::Answer VornikPlugin::CallStatic(int classHandle, const std::string& method,
                                              const std::vector<Arg>& args) {
  if (classHandle < 1 || classHandle > 5) {
    Log::Error("Plug-in call failed", "no class for " + method);
    return {};
  }
  // Recorded before the dispatch, so calls of unknown methods are listed too. A bad handle has no
  // class name to record and returns above.
  S().calls.push_back({kClasses[classHandle - 1], method, args});
  switch (classHandle) {
    case 1:
      return AppInfo(method, args);
    case 2:
      return LocalNotifications(method, args);
    case 3:
      return SystemInfo(method, args);
    case 4:
      return Toasts(method, args);
    default:
      return Vibration(method, args);
  }
}

VornikPlugin::Answer VornikPlugin::AppInfo(const std::string& method, const std::vector<Arg>& args) {
  if (method == "GetPackageList") {
    // A missing prefix reads as empty and matches every package. Each match is followed by a
    // comma, the last one too: prefix "com.a" with "com.a.x" and "org.b" installed gives
    // "com.a.x,".
    const std::string prefix = ArgAt<std::string>(args, 1);
    std::string list;
    for (const std::string& p : installedPackages)
      if (p.compare(0, prefix.size(), prefix) == 0) list += p + ",";
    return list;
  }
  if (method == "GetInstallTimestamp") return int64_t(0);
  Log::Error("Plug-in call failed", "AppInfo has no method " + method);
  return {};
}

VornikPlugin::Answer VornikPlugin::LocalNotifications(const std::string& method, const std::vector<Arg>& args) {
  State& s = S();
  // Must come before any change: Save rewrites the whole file, so saved notifications not yet
  // loaded would be lost.
  Load(s);
  if (method == "CreateNotificationGroup") {
    const std::string id = ArgAt<std::string>(args, 1);
    if (std::find(s.groups.begin(), s.groups.end(), id) == s.groups.end()) s.groups.push_back(id);
    Save(s);
    return {};
  }
  if (method == "CreateNotificationChannel") {
    const std::string id = ArgAt<std::string>(args, 1);
    if (std::find(s.channels.begin(), s.channels.end(), id) == s.channels.end()) s.channels.push_back(id);
    Save(s);
    return {};
  }
  if (method == "SendNotification") {
    // context, activity, id, channel, title, body, after, small, large, dismiss
    Notification n;
    n.id = ArgAt<int32_t>(args, 2);
    n.channelId = ArgAt<std::string>(args, 3);
    n.title = ArgAt<std::string>(args, 4);
    n.body = ArgAt<std::string>(args, 5);
    // A negative or missing delay counts as 0 and is due at once; a delay of 30 sent at 1000 is
    // due at 1030.
    n.dueUnixSeconds = Clock::NowSeconds() + double(std::max(0, ArgAt<int32_t>(args, 6)));
    n.smallIcon = ArgAt<std::string>(args, 7);
    n.largeIcon = ArgAt<std::string>(args, 8);
    n.dismissAfterTapped = ArgAt<bool>(args, 9, true);
    // The same id replaces the earlier notification, as the system does.
    std::erase_if(s.notifications, [&](const Notification& o) { return o.id == n.id; });
    // Runs after the same id was removed, so replacing an entry in a full list pushes nobody out.
    // Otherwise the front entry goes, the one sent longest ago and not the one due first.
    if (s.notifications.size() >= kMaxNotifications) s.notifications.erase(s.notifications.begin());
    s.notifications.push_back(std::move(n));
    Save(s);
    return {};
  }
  if (method == "CancelNotification") {
    const int id = ArgAt<int32_t>(args, 2);
    // An id that isn't pending removes nothing and is no error.
    std::erase_if(s.notifications, [&](const Notification& o) { return o.id == id; });
    Save(s);
    return {};
  }
  // An empty string, not an empty Answer, so the caller still gets the string kind.
  if (method == "GetLaunchIntentExtras") return std::string();
  Log::Error("Plug-in call failed", "LocalNotifications has no method " + method);
  return {};
}

VornikPlugin::Answer VornikPlugin::SystemInfo(const std::string& method, const std::vector<Arg>&) {
  // The steady clock doesn't jump when the wall clock is set, so differences between two answers
  // stay meaningful.
  if (method == "GetMillisecondsSinceBoot")
    return int64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  if (method == "GetAPILevel") return int32_t(0);
  if (method == "HasNotchCutout") return false;
  if (method == "GetSafeZone") return safeZoneAnswer;
  if (method == "GetWidth") return int32_t(Screen::width());
  if (method == "GetHeight") return int32_t(Screen::height());
  if (method == "OpenSettingsApp") {
    Log::Info("Plug-in - the settings app would open");
    return {};
  }
  // The setting wins over the screen, and is passed on even when 0 or less. The screen's value is
  // rounded to the nearest whole number: 95.6 becomes 96.
  const int dpi = density ? *density : int(Screen::dpi() + 0.5f);
  if (method == "GetDensity") return int32_t(dpi);
  // Same number as GetDensity but answered as a float, because the answer's kind is part of the
  // call.
  if (method == "GetXDPI" || method == "GetYDPI") return float(dpi);
  if (method == "GetUsedMemory" || method == "GetTotalMemory" || method == "GetMaxMemory" || method == "GetFreeMemory")
    return int64_t(0);
  Log::Error("Plug-in call failed", "SystemInfo has no method " + method);
  return {};
}

// Overloads the public Toasts() without arguments, which returns the list that this one fills and
// empties.
VornikPlugin::Answer VornikPlugin::Toasts(const std::string& method, const std::vector<Arg>& args) {
  if (method == "Show") {
    Toast t{ArgAt<std::string>(args, 1), ArgAt<int32_t>(args, 2), double(Time::realtimeSinceStartup)};
    Log::Info("Toast: " + t.message);
    S().toasts.push_back(std::move(t));
    return {};
  }
  if (method == "Hide") {
    // Drops all toasts shown so far, not just the latest.
    S().toasts.clear();
    return {};
  }
  Log::Error("Plug-in call failed", "Toasts has no method " + method);
  return {};
}

VornikPlugin::Answer VornikPlugin::Vibration(const std::string& method, const std::vector<Arg>& args) {
  if (method == "DoHapticFeedback") {
    Log::Info("Plug-in - haptic feedback level " + std::to_string(ArgAt<int32_t>(args, 2)));
    return {};
  }
  if (method == "DoVibrate") {
    // The duration is read as int64_t and the strength as int32_t; another kind would be logged as
    // 0.
    Log::Info("Plug-in - vibration " + std::to_string(ArgAt<int64_t>(args, 1)) + " ms at " +
              std::to_string(ArgAt<int32_t>(args, 2)));
    return {};
  }
  if (method == "StopVibrate") return {};
  Log::Error("Plug-in call failed", "Vibration has no method " + method);
  return {};
}

// Both lists are returned by reference and change with later calls, so copy what must outlast the
// next one.
const std::vector<VornikPlugin::Call>& VornikPlugin::Calls() { return S().calls; }
const std::vector<VornikPlugin::Toast>& VornikPlugin::Toasts() { return S().toasts; }

std::vector<VornikPlugin::Notification> VornikPlugin::PendingNotifications() {
  // Loads first, so notifications kept from an earlier run show up even before the game has made a
  // call.
  Load(S());
  return S().notifications;
}

std::string VornikPlugin::NotificationsFilePath() { return FilePath(); }

void VornikPlugin::ResetForTests() {
  // Also clears the loaded flag, so the next use reads the file again. The file isn't deleted: a
  // test that needs an empty list needs a fresh folder.
  S() = State{};
  installedPackages.clear();
  density.reset();
  safeZoneAnswer.clear();
  attachResult = 0;
  missingClasses.clear();
}

}  // namespace ke
