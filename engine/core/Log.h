#pragma once
// Two-level log. Errors read "what failed - detail". Tests can capture lines.
#include <functional>
#include <string>

namespace ke {

class Log {
 public:
  static void Info(const std::string& message);
  static void Error(const std::string& message);
  // "what failed - detail"
  static void Error(const std::string& what, const std::string& detail);

  // Tests install a sink to read what was logged; nullptr restores stderr.
  using Sink = std::function<void(bool isError, const std::string& line)>;
  static void SetSink(Sink sink);
  static void SetQuiet(bool quiet);  // silence Info on stderr (benchmarks, headless)
};

}  // namespace ke
