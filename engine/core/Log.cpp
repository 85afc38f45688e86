/*
 * Every Info and Error call ends in Emit, where one mutex keeps lines from different threads apart
 * and an installed sink replaces stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace ke {

namespace {
std::mutex g_mutex;
Log::Sink g_sink;
bool g_quiet = false;

void Emit(bool isError, const std::string& line) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_sink) {
    // Runs with the mutex held, so a sink must not log or call SetSink: std::mutex is not
    // recursive.
    g_sink(isError, line);
    return;
  }
  if (!isError && g_quiet) return;
  std::fprintf(stderr, "%s%s\n", isError ? "[error] " : "", line.c_str());
}
}  // namespace

void Log::Info(const std::string& message) { Emit(false, message); }
void Log::Error(const std::string& message) { Emit(true, message); }
void Log::Error(const std::string& what, const std::string& detail) { Emit(true, what + " - " + detail); }

void Log::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sink = std::move(sink);
}

void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace ke
