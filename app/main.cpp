// kestovan: the desktop viewer, or a headless run of the same frame loop.
#include <cstdio>
#include <cstdlib>

#include "app/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#ifdef KESTOVAN_HAS_VIEWER
#include "app/Viewer.h"
#endif

int main(int argc, char** argv) {
  app::RunOptions options;
  std::string error;
  // Bad arguments, and a screenshot asked for together with --headless, both end with 64 before
  // any engine code runs.
  if (!app::ParseArgs(argc, argv, options, error)) {
    std::fprintf(stderr,
                 "kestovan: %s\nusage: kestovan [--headless] [--scene NAME] [--frames N] [--dt S] "
                 "[--screenshot FILE.png] [--generate-map]\n",
                 error.c_str());
    return 64;
  }
  if (options.headless) {
    if (!options.screenshot.empty()) {
      std::fprintf(stderr,
                   "kestovan: --screenshot needs the window; drop --headless (use xvfb-run without a display)\n");
      return 64;
    }
    return app::RunHeadless(options);
  }
#ifdef KESTOVAN_HAS_VIEWER
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display, so SDL is not tried at all in that
  // case.
  const bool hasDisplay = (display && *display) || (wayland && *wayland);
  int code = app::kNoDisplay;
  if (hasDisplay) code = app::RunViewer(options);
  // kNoDisplay means either that no display was named or that the viewer could not open its window
  // or context. Both fall through to the headless run below, except when a screenshot was asked
  // for: that needs a window, so it ends with 4. Any other code is the viewer's own result.
  if (code != app::kNoDisplay) {
    ke::Engine::Shutdown();  // before the statics its components leave go away
    return code;
  }
  if (!options.screenshot.empty()) {
    std::fprintf(stderr, "kestovan: no display for the screenshot - run it under xvfb-run\n");
    return 4;
  }
  std::fprintf(stderr, "kestovan: no display found - running headless instead\n");
#else
  if (!options.screenshot.empty()) {
    std::fprintf(stderr, "kestovan: this build has no viewer (KESTOVAN_VIEWER=OFF); no screenshot\n");
    return 4;
  }
  std::fprintf(stderr, "kestovan: built without the viewer - running headless instead\n");
#endif
  return app::RunHeadless(options);
}
