/*
 * Derives a 32-digit hexadecimal device id on first request and caches it for the process. The
 * source text is the first line of /etc/machine-id, else of the saved device-id file, else fresh
 * random words that are written to that file for later runs. The mutex is held throughout, so two
 * threads cannot each create an id.
 */
#include "engine/device/SystemInfo.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "engine/storage/DataPaths.h"

namespace ke {

namespace {
std::mutex g_mutex;
std::string g_id;

// The caller supplies the starting state h, so two different starts turn one text into two 64-bit
// halves.
uint64_t Fnv1a(const std::string& s, uint64_t h) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string ReadFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string MachineSecret() {
  std::string id = ReadFirstLine("/etc/machine-id");
  if (!id.empty()) return id;
  const std::string dir = DataPaths::PersistentDataPath();
  if (dir.empty()) return "kestovan";
  const std::string file = dir + "/device-id";
  id = ReadFirstLine(file);
  if (!id.empty()) return id;
  std::random_device rd;
  std::ostringstream s;
  for (int i = 0; i < 4; ++i) s << std::hex << rd();
  id = s.str();
  std::ofstream(file) << id << "\n";
  return id;
}
}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_id.empty()) {
    const std::string secret = MachineSecret() + "/kestovan";
    // Two halves of 16 digits plus the terminating zero make 33.
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", (unsigned long long)Fnv1a(secret, 14695981039346656037ull),
                  (unsigned long long)Fnv1a(secret, 0x9e3779b97f4a7c15ull));
    g_id = buf;
  }
  return g_id;
}

void SystemInfo::SetDeviceUniqueIdentifierForTests(const std::string& id) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // An empty id counts as not set, so the next request derives it again.
  g_id = id;
}

void SystemInfo::ResetForTests() {
  graphicsTier = GraphicsTier::Tier3;
  deviceModel = "PC";
  std::lock_guard<std::mutex> lock(g_mutex);
  g_id.clear();
}

}  // namespace ke
