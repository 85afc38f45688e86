/*
 * Keeps a scene's objects in two lists: an owning one without a stable order, and a list of roots
 * that gives the hierarchy its order. An object stores its slot in both, so removal needs no
 * search. Reading the roots may renumber their slots, even through a const Scene, and AllObjects
 * walks down from them.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

Scene::Scene(std::string n) : name(std::move(n)) {}
Scene::~Scene() = default;

namespace {
void PreOrder(GameObject* go, bool includeInactive, std::vector<GameObject*>& out) {
  // An inactive object hides its whole subtree here, active children included.
  if (!includeInactive && !go->activeSelf()) return;
  out.push_back(go);
  for (Transform* c : go->transform->children()) PreOrder(c->gameObject, includeInactive, out);
}
}  // namespace

std::vector<GameObject*> Scene::AllObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  out.reserve(m_objects.size());
  for (GameObject* r : rootObjects()) PreOrder(r, includeInactive, out);
  return out;
}

const std::vector<GameObject*>& Scene::rootObjects() const {
  if (m_rootHoles > 0) {
    size_t w = 0;
    for (GameObject* go : m_roots) {
      if (!go) continue;
      go->m_rootSlot = int32_t(w);
      // w never passes the element being read, so packing in place overwrites only entries already
      // visited.
      m_roots[w++] = go;
    }
    m_roots.resize(w);
    m_rootHoles = 0;
  }
  return m_roots;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> go) {
  GameObject* raw = go.get();
  raw->SetSceneInternal(this);
  raw->m_sceneSlot = int32_t(m_objects.size());
  m_objects.push_back(std::move(go));
  return raw;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
  const size_t i = size_t(go->m_sceneSlot);
  if (go->m_sceneSlot < 0 || i >= m_objects.size() || m_objects[i].get() != go) return nullptr;
  RemoveRoot(go);
  std::unique_ptr<GameObject> out = std::move(m_objects[i]);
  if (i + 1 != m_objects.size()) {
    // The last object fills the gap and takes over its slot: releasing slot 1 of 4 moves slot 3 to
    // 1.
    m_objects[i] = std::move(m_objects.back());
    m_objects[i]->m_sceneSlot = int32_t(i);
  }
  m_objects.pop_back();
  go->m_sceneSlot = -1;
  return out;
}

void Scene::AddRoot(GameObject* go) {
  if (go->m_rootSlot >= 0) return;
  go->m_rootSlot = int32_t(m_roots.size());
  m_roots.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) {
  const size_t i = size_t(go->m_rootSlot);
  if (go->m_rootSlot < 0 || i >= m_roots.size() || m_roots[i] != go) return;
  m_roots[i] = nullptr;
  go->m_rootSlot = -1;
  ++m_rootHoles;
}

}  // namespace ke
