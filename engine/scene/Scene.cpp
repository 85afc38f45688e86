#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

Scene::Scene(std::string n) : name(std::move(n)) {}
Scene::~Scene() = default;

namespace {
void PreOrder(GameObject* go, bool includeInactive, std::vector<GameObject*>& out) {
  if (!includeInactive && !go->activeSelf()) return;
  out.push_back(go);
  for (Transform* c : go->transform->children()) PreOrder(c->gameObject, includeInactive, out);
}
}  // namespace

std::vector<GameObject*> Scene::AllObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  out.reserve(m_objects.size());
  for (GameObject* r : m_roots) PreOrder(r, includeInactive, out);
  return out;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> go) {
  GameObject* raw = go.get();
  raw->SetSceneInternal(this);
  m_objects.push_back(std::move(go));
  return raw;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
  for (size_t i = m_objects.size(); i-- > 0;) {
    if (m_objects[i].get() != go) continue;
    std::unique_ptr<GameObject> out = std::move(m_objects[i]);
    m_objects[i] = std::move(m_objects.back());
    m_objects.pop_back();
    RemoveRoot(go);
    return out;
  }
  return nullptr;
}

void Scene::AddRoot(GameObject* go) {
  if (std::find(m_roots.begin(), m_roots.end(), go) == m_roots.end()) m_roots.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) { m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), go), m_roots.end()); }

}  // namespace ke
