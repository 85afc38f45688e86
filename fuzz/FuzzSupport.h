#pragma once
// Shared set-up of the fuzz targets: logs are dropped (a refused input logs
// an error, which is the expected outcome, and printing it would slow the
// run to a crawl), and the engine's data folder is a private temporary one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Prefs.h"

namespace fuzz {

inline void QuietEngine() {
  ke::Log::SetQuiet(true);
  ke::Log::SetSink([](bool, const std::string&) {});
  ke::Prefs::ResetForTests();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
