/*
 * Keeps process-wide application state and passes requests on. OpenURL checks a link, records it
 * whether accepted or not, logs it, and hands an accepted one to the installed opener. The pause
 * and focus notifications set their flag before calling Engine, so code run by that call already
 * reads the new value. The mutex guards changes to the link record and the opener.
 */
#include "engine/device/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/storage/DataPaths.h"

extern char** environ;

namespace ke {

namespace {
std::mutex g_mutex;
std::vector<OpenedUrl> g_opened;
Application::UrlOpener g_opener;

// For the log: outside text never breaks a line.
std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
  return out;
}

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}
}  // namespace

std::string Application::persistentDataPath() { return DataPaths::PersistentDataPath(); }

bool Application::IsOpenableUrl(const std::string& url) {
  if (url.size() > 4096) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;  // no blanks or control characters
  const std::string u = Lower(url);
  for (const char* prefix : {"http://", "https://"})
    if (u.rfind(prefix, 0) == 0) return u.size() > std::char_traits<char>::length(prefix);
  for (const char* prefix : {"market://", "itms-apps://"})
    if (u.rfind(prefix, 0) == 0) return u.size() > std::char_traits<char>::length(prefix);
  return false;
}

void Application::OpenURL(const std::string& url) {
  const bool ok = IsOpenableUrl(url);
  UrlOpener opener;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_opened.push_back({url, ok});
    // Copied so that the opener runs after the lock is released; it may then call OpenURL or
    // SetUrlOpener without deadlock.
    opener = g_opener;
  }
  if (!ok) {
    Log::Error("OpenURL refused", "only http, https and store links open: \"" + Printable(url) + "\"");
    return;
  }
  Log::Info("OpenURL " + Printable(url));
  if (opener && !opener(url)) Log::Error("OpenURL failed", Printable(url));
}

const std::vector<OpenedUrl>& Application::openedUrls() { return g_opened; }

void Application::SetUrlOpener(UrlOpener opener) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_opener = std::move(opener);
}

Application::UrlOpener Application::SystemUrlOpener() {
  return [](const std::string& url) {
    // Checked again because the returned function can be called directly, without going through
    // OpenURL.
    if (!IsOpenableUrl(url)) return false;
    std::string prog = "xdg-open";
    std::string arg = url;
    // argv needs writable character pointers, hence the local string copies; the null entry ends
    // the list.
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns an error number, 0 on success. True therefore means that the program
    // was started, not that a page opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open hands the link over and exits quickly; reap it off the frame.
    std::thread([pid] {
      // Without this wait the finished child would remain as a zombie process. The thread holds
      // its own copy of pid, so it can outlast the call.
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
    return true;
  };
}

void Application::Quit() { Engine::Get().quitRequested = true; }

void Application::NotifyPause(bool paused) {
  s_paused = paused;
  Engine::Get().SendApplicationPause(paused);
}

void Application::NotifyFocus(bool focused) {
  s_focused = focused;
  Engine::Get().SendApplicationFocus(focused);
}

void Application::NotifyQuit() { Engine::Get().SendApplicationQuit(); }

void Application::ResetForTests() {
  targetFrameRate = -1;
  productName = "Kestovan";
  identifier = "com.kestovan.police";
  version = "1.0.0";
  companyName = "Kestovan";
  platform = RuntimePlatform::LinuxPlayer;
  isEditor = false;
  internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  s_paused = false;
  s_focused = true;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_opened.clear();
  g_opener = nullptr;
}

}  // namespace ke
