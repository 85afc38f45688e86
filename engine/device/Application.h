#pragma once
// The running application: identity, frame-rate request, network
// reachability, links opened with the system, quit, and the pause / focus /
// quit notifications the front end forwards to components.
#include <functional>
#include <string>
#include <vector>

namespace ke {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer, LinuxEditor };

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct OpenedUrl {
  std::string url;
  bool accepted = false;
};

class Application {
 public:
  static inline int targetFrameRate = -1;  // -1: the platform's default
  static inline std::string productName = "Kestovan";
  static inline std::string identifier = "com.kestovan.police";
  static inline std::string version = "1.0.0";
  static inline std::string companyName = "Kestovan";
  static inline RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  static inline bool isEditor = false;
  static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;

  static std::string persistentDataPath();

  // Opens http(s) links and store pages (market:, itms-apps:) with the
  // system; anything else is refused and logged. Every request is recorded.
  static void OpenURL(const std::string& url);
  static bool IsOpenableUrl(const std::string& url);
  static const std::vector<OpenedUrl>& openedUrls();
  // What actually opens a link. None is set by default (headless runs and
  // tests only record); the viewer installs SystemUrlOpener().
  using UrlOpener = std::function<bool(const std::string& url)>;
  static void SetUrlOpener(UrlOpener opener);
  // Starts xdg-open with the link as its only argument (no shell).
  static UrlOpener SystemUrlOpener();

  // Asks the front end to end the run (it stops at the end of the frame).
  static void Quit();

  // Called by the front end; forwarded to every component that listens.
  static void NotifyPause(bool paused);
  static void NotifyFocus(bool focused);
  static void NotifyQuit();
  static bool isPaused() { return s_paused; }
  static bool isFocused() { return s_focused; }

  static void ResetForTests();

 private:
  static inline bool s_paused = false;
  static inline bool s_focused = true;
};

}  // namespace ke
