// Scene data as a scene ({"objects": [...]}) or as a template root object:
// built through the loader (shipped templates may be placed by name), woken
// and run for a few frames.
#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzGame.h"
#include "game/GameRegistration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  fuzz::ResetGame();
  kv::RegisterAllGameComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json doc;
  std::string err;
  if (!ke::ParseJsonText(fuzz::Text(data, size), "fuzz.json", doc, err)) return 0;
  if (doc.is_object() && !doc.contains("objects")) doc = nlohmann::json{{"objects", nlohmann::json::array({doc})}};
  fuzz::ResetGame();
  ke::Engine& engine = ke::Engine::Get();
  std::vector<ke::GameObject*> roots;
  if (ke::SceneLoader::BuildSceneJson(doc, "fuzz.json", *engine.activeScene(), roots, err)) {
    engine.ActivateTrees(roots);
    for (int f = 0; f < 3; ++f) engine.Frame(0.02f);
  }
  ke::Engine::Shutdown();
  return 0;
}
