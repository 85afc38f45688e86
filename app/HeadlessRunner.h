#pragma once
#include <string>

namespace app {

// About 55 hours of play at the default step; more is a typing error.
constexpr long long kMaxFrames = 10'000'000;

struct RunOptions {
  std::string scene = "FreeFlight";  // the play scene until the main menu has its screens
  int frames = 600;
  bool framesGiven = false;  // --frames on the command line (the window closes after them)
  float dt = 0.02f;
  bool headless = false;
  std::string screenshot;
  // Developer run: draws the missions of the scene on Minimap.png and exits.
  bool generateMap = false;
};

// Parses the command line; false (with a message) on bad arguments.
bool ParseArgs(int argc, char** argv, RunOptions& out, std::string& error);
// Runs the frame loop without a window; returns the process exit code.
int RunHeadless(const RunOptions& options);

}  // namespace app
