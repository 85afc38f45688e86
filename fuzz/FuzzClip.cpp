// Legacy animation clips (the "clips" of an Animation component): read,
// played and advanced past their events.
#include "engine/anim/Animation.h"
#include "engine/core/JsonReader.h"
#include "engine/reflect/JsonFields.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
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
  ke::LoadContext ctx;
  std::vector<ke::AnimationState> clips;
  // A lone clip object is wrapped in an array, so {...} and [{...}] reach the same reader.
  if (!ke::FromJson(clips, doc.is_array() ? doc : nlohmann::json::array({doc}), ctx, err)) return 0;
  // Done only after the clips were read, so a refused input costs no game reset.
  fuzz::ResetGame();
  ke::GameObject* go = ke::GameObject::Create("Clip", ke::Engine::Get().activeScene());
  auto* anim = go->AddComponent<ke::Animation>();
  anim->clips = clips;
  // Walks the local vector, not anim->clips, so an event that alters the component's list cannot
  // disturb the loop. Four steps of 0.25 advance each clip by 1.0.
  for (const auto& c : clips) {
    anim->Play(c.name);
    for (int i = 0; i < 4; ++i) anim->Advance(0.25f);
  }
  ke::Engine::Shutdown();
  return 0;
}
