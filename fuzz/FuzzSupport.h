#pragma once
// Shared set-up of the fuzz targets: logs are dropped (a refused input logs
// an error, which is the expected outcome, and printing it would slow the
// run to a crawl), and every file the engine or the game writes goes to a
// private temporary folder, never the player's own.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Prefs.h"

namespace fuzz {

inline const std::string& DataDir() {
  static const std::string dir = ke::DataPaths::MakeTempDir("kestovan-fuzz-");
  return dir;
}

inline void QuietEngine() {
  ke::Log::SetQuiet(true);
  ke::Log::SetSink([](bool, const std::string&) {});
  setenv("KESTOVAN_DATA_DIR", DataDir().c_str(), 1);
  ke::Prefs::ResetForTests(DataDir());
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
