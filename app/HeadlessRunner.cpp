/*
 * Parses the command line into RunOptions and runs a scene without a window. ParseArgs stops at
 * the first bad argument and leaves a message. RunHeadless resets the engine, registers the game
 * components, checks and loads the scene, and then either steps frames or hands over to the map
 * tool. Its exit codes are 0 for success, 2 for an unknown scene, 3 for a failed load and 5 when
 * no map could be made.
 */
#include "app/HeadlessRunner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameRegistration.h"
#include "game/core/AirplaneMaps.h"
#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/ui/GenerateMap.h"

namespace app {

namespace {

// The whole string must be the number: "12x", " 5", "" and "1e3" are not frames.
bool WholeInt(const char* s, long long lo, long long hi, long long& out) {
  const char* end = s + std::strlen(s);
  long long v = 0;
  const auto [ptr, ec] = std::from_chars(s, end, v);
  // from_chars stops at the first character it cannot use, so ptr must have reached the end. `out`
  // is written only on success.
  if (ec != std::errc() || ptr != end || end == s || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool WholeFloat(const char* s, double& out) {
  const char* end = s + std::strlen(s);
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(s, end, v);
  // from_chars also reads "inf" and "nan", which isfinite turns away. Exponents are accepted here,
  // so "2e-2" is 0.02.
  if (ec != std::errc() || ptr != end || end == s || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseArgs(int argc, char** argv, RunOptions& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps i onto the value so that the loop does not read it as an option. The next argument is
    // taken whatever it looks like.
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
      long long n = 0;
      if (!WholeInt(v, 0, kMaxFrames, n)) {
        error = "--frames must be a whole number from 0 to " + std::to_string(kMaxFrames);
        return false;
      }
      // The cast cannot overflow, as WholeInt has limited n to kMaxFrames, ten million.
      out.frames = int(n);
      out.framesGiven = true;
    } else if (a == "--dt") {
      const char* v = next("--dt");
      if (!v) return false;
      double dt = 0.0;
      // Both ends are excluded: 0 and 1 are refused, 0.02 passes.
      if (!WholeFloat(v, dt) || !(dt > 0.0 && dt < 1.0)) {
        error = "--dt must be a number of seconds between 0 and 1";
        return false;
      }
      out.dt = float(dt);
    } else if (a == "--generate-map") {
      out.generateMap = true;
      // The map run has no use for a window, so it implies --headless.
      out.headless = true;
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

namespace {

// The map tool placed beside the scene's missions and pressed once.
int GenerateMissionMap(ke::Engine& engine) {
  // The config, its mission list and the first entry may each be missing; any of these leaves
  // parent null and leads to exit code 5.
  kv::AirplaneMaps* maps = kv::Config::MyAirplaneMaps.get();
  kv::MissionOne* first = maps && !maps->AllMissions.empty() ? maps->AllMissions.front().get() : nullptr;
  ke::Transform* parent = first ? first->transform->parent() : nullptr;
  int code = 0;
  if (!parent) {
    std::fprintf(stderr, "kestovan: this scene has no mission records to draw\n");
    code = 5;
  } else {
    auto* tool = ke::GameObject::Create("GenerateMap")->AddComponent<kv::GenerateMap>();
    // The tool gets the parent of the first mission, set before the frame runs so that the
    // component already has it there.
    tool->AllMissions = parent->gameObject;
    engine.Frame(0.02f);
    if (tool->OnClickGenerate()) {
      std::printf("%s\n", kv::GenerateMap::OutputPath().c_str());
    } else {
      code = 5;
    }
  }
  // Reached on success and failure alike, so the engine is shut down either way.
  ke::Engine::Shutdown();
  return code;
}

}  // namespace

int RunHeadless(const RunOptions& options) {
  ke::Engine::Reset();
  // Components are registered before the scene is loaded, since loading is what needs them.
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
  // Returns before the frame loop, so --frames and --dt have no effect on a map run.
  if (options.generateMap) return GenerateMissionMap(engine);
  // Ends early when the game asks to quit. With 0 frames the scene is only loaded and closed.
  for (int f = 0; f < options.frames && !engine.quitRequested; ++f) engine.Frame(options.dt);
  // The quit message goes out while the engine still exists, hence before Shutdown.
  engine.SendApplicationQuit();
  ke::Engine::Shutdown();
  ke::Log::Info("headless run done: " + std::to_string(options.frames) + " frames of scene " + options.scene);
  return 0;
}

}  // namespace app
