// The preference file: any bytes as prefs.db open as a store (damaged ones
// are moved aside and replaced), and a value saved afterwards reads back.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/FuzzSupport.h"

namespace {
std::string g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  g_dir = ke::DataPaths::MakeTempDir("kestovan-fuzz-prefs-");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  ke::Prefs::Close();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(g_dir, ec)) fs::remove_all(e.path(), ec);
  {
    std::ofstream out(g_dir + "/prefs.db", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  ke::Prefs::Open(g_dir);
  ke::Prefs::GetInt("coins");
  ke::Prefs::GetFloat("distancekm");
  ke::Prefs::GetString("vehicle");
  ke::Prefs::SetInt("fuzz", 7);
  const bool saved = ke::Prefs::Save();
  ke::Prefs::Close();
  if (saved) {
    ke::Prefs::Open(g_dir);
    if (ke::Prefs::GetInt("fuzz") != 7) std::abort();
    ke::Prefs::Close();
  }
  return 0;
}
