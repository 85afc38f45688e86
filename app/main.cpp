// kestovan: the desktop viewer, or a headless run of the same frame loop.
#include <cstdio>
#include <cstdlib>

#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
  app::RunOptions options;
  std::string error;
  if (!app::ParseArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "kestovan: %s\nusage: kestovan [--headless] [--scene NAME] [--frames N] [--dt S] "
                         "[--screenshot FILE.png]\n", error.c_str());
    return 64;
  }
  if (!options.headless) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
      std::fprintf(stderr, "kestovan: no display found - running headless instead\n");
    } else {
      std::fprintf(stderr, "kestovan: the window is not built yet - running headless instead\n");
    }
  }
  return app::RunHeadless(options);
}
