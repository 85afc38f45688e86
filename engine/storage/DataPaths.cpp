/*
 * Finds the folder for persistent data from an override or the environment, creates it on request
 * and answers an empty string when that fails; it also makes uniquely named temporary folders.
 */
#include "engine/storage/DataPaths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace ke {

namespace fs = std::filesystem;

namespace {
std::mutex g_mutex;
std::string g_override;

// The first variable that is set and not empty wins; the last resort is relative to the working
// directory.
std::string FromEnvironment() {
  if (const char* d = std::getenv("KESTOVAN_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/kestovan";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/kestovan";
  return "./kestovan-data";
}
}  // namespace

std::string DataPaths::PersistentDataPath() {
  std::string dir;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // An empty override means none, so setting "" restores the environment's choice.
    dir = g_override.empty() ? FromEnvironment() : g_override;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec && !fs::is_directory(dir)) {
    Log::Error("Data folder unavailable", dir + ": " + ec.message());
    return {};
  }
  return dir;
}

void DataPaths::SetPersistentDataPathForTests(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_override = dir;
}

std::string DataPaths::MakeTempDir(const std::string& prefix) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  // mkdtemp writes the final name over the six X's, so it needs a writable, null-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    Log::Error("Temporary folder failed", pattern);
    return {};
  }
  return buf.data();
}

}  // namespace ke
