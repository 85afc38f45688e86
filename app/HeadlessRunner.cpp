#include "app/HeadlessRunner.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameRegistration.h"

namespace app {

bool ParseArgs(int argc, char** argv, RunOptions& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = std::string("missing value for ") + what;
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--scene") {
      const char* v = next("--scene");
      if (!v) return false;
      out.scene = v;
    } else if (a == "--frames") {
      const char* v = next("--frames");
      if (!v) return false;
      out.frames = std::atoi(v);
      out.framesGiven = true;
      if (out.frames < 0) {
        error = "--frames must be 0 or more";
        return false;
      }
    } else if (a == "--dt") {
      const char* v = next("--dt");
      if (!v) return false;
      out.dt = float(std::atof(v));
      if (!(out.dt > 0.0f && out.dt < 1.0f)) {
        error = "--dt must be between 0 and 1 second";
        return false;
      }
    } else if (a == "--screenshot") {
      const char* v = next("--screenshot");
      if (!v) return false;
      out.screenshot = v;
    } else {
      error = "unknown argument " + a;
      return false;
    }
  }
  return true;
}

int RunHeadless(const RunOptions& options) {
  ke::Engine::Reset();
  kv::RegisterAllGameComponents();
  ke::Engine& engine = ke::Engine::Get();
  if (!ke::SceneLoader::SceneFileExists(options.scene)) {
    std::fprintf(stderr, "kestovan: unknown scene \"%s\"\n", options.scene.c_str());
    return 2;
  }
  if (!engine.LoadSceneNow(options.scene)) {
    std::fprintf(stderr, "kestovan: scene \"%s\" failed to load\n", options.scene.c_str());
    return 3;
  }
  for (int f = 0; f < options.frames && !engine.quitRequested; ++f) engine.Frame(options.dt);
  engine.SendApplicationQuit();
  ke::Log::Info("headless run done: " + std::to_string(options.frames) + " frames of scene " + options.scene);
  return 0;
}

}  // namespace app
