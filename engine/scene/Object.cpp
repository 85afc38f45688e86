/*
 * Gives objects unique ids and life records, and passes non-null destruction and keep-alive
 * requests to the engine.
 */
#include "engine/scene/Object.h"

#include "engine/scene/Engine.h"

namespace ke {

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : m_life(std::make_shared<ObjectLife>()), m_id(g_nextId++) { m_life->ptr = this; }

// Only the pointer is cleared; Refs may still hold the record.
Object::~Object() { m_life->ptr = nullptr; }

void Object::Destroy(Object* obj, float delay) {
  if (obj) Engine::Get().RequestDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (obj) Engine::Get().DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
  if (obj) Engine::Get().MarkDontDestroyOnLoad(obj);
}

}  // namespace ke
