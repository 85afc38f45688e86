/*
 * Builds scene objects, attaches their components and looks both up. Create gives the object to a
 * scene before attaching its Transform, and the activity, child and parent queries all go through
 * that Transform. Attaching a component or changing the active flag ends with a call to the
 * Engine, which handles the lifecycle.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace ke {

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
  Engine& e = Engine::Get();
  if (!scene) scene = e.activeScene();
  std::unique_ptr<GameObject> go(new GameObject());
  go->name = name;
  GameObject* raw = scene->Adopt(std::move(go));
  scene->AddRoot(raw);
  auto t = std::unique_ptr<Component>(new Transform());
  raw->transform = static_cast<Transform*>(raw->AttachComponent(std::move(t), nullptr, 0));
  return raw;
}

GameObject::~GameObject() = default;

size_t GameObject::ChildCount() const { return transform->childCount(); }
GameObject* GameObject::ChildObject(size_t i) const { return transform->GetChild(i)->gameObject; }
GameObject* GameObject::ParentObject() const {
  Transform* p = transform->parent();
  return p ? p->gameObject : nullptr;
}

// One inactive ancestor is enough: an object with its own flag set still reads false under a
// switched-off root.
bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform; t; t = t->parent())
    if (!t->gameObject->m_activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (value == m_activeSelf) return;
  // Taken before the flag changes so the engine can tell a real change: under an inactive parent
  // it is false before and after.
  const bool was = activeInHierarchy();
  m_activeSelf = value;
  Engine::Get().OnActiveChanged(this, was);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, const ClassInfo* info, uint32_t hookMask) {
  Component* raw = c.get();
  raw->gameObject = this;
  // Only the object's first component finds transform null; Create makes that the Transform, which
  // then points to itself.
  raw->transform = transform ? transform : static_cast<Transform*>(raw);
  raw->m_classInfo = info;
  raw->m_hookMask = hookMask;
  raw->m_awoken = raw->m_started = raw->m_enabledCalled = raw->m_pendingStart = false;
  for (auto& s : raw->m_hookSlot) s = -1;
  m_components.push_back(std::move(c));
  // Comes last because hooks may run inside this call and need the fields and list complete.
  Engine::Get().OnComponentAttached(raw);
  return raw;
}

Component* GameObject::AddComponent(const std::string& className) {
  const ClassInfo* info = Registry::Find(className);
  if (!info || !info->create) {
    Log::Error("AddComponent failed", "unknown class \"" + className + "\"");
    return nullptr;
  }
  if (info->disallowMultiple) {
    // An attached component that IsA this class blocks the add; nullptr comes back with no error
    // logged.
    for (auto& c : m_components)
      if (c->classInfo() && c->classInfo()->IsA(info)) return nullptr;
  }
  return AttachComponent(info->create(), info, info->hookMask);
}

Component* GameObject::GetComponent(const std::string& className) const {
  const ClassInfo* info = Registry::Find(className);
  if (!info) return nullptr;
  for (auto& c : m_components)
    if (c->classInfo() && c->classInfo()->IsA(info)) return c.get();
  return nullptr;
}

void GameObject::RemoveComponentNow(Component* c) {
  for (size_t i = 0; i < m_components.size(); ++i)
    if (m_components[i].get() == c) {
      // Erasing frees the component, since the list owns it.
      m_components.erase(m_components.begin() + long(i));
      return;
    }
}

namespace {
GameObject* FindIn(Scene* s, const std::string& name) {
  if (!s) return nullptr;
  if (name.find('/') != std::string::npos) {
    // "A/B/C" splits into root "A" and path "B/C"; roots may share a name, so a failed path moves
    // on to the next.
    const std::string first = name.substr(0, name.find('/'));
    const std::string rest = name.substr(name.find('/') + 1);
    for (GameObject* r : s->rootObjects())
      if (r->name == first && r->activeInHierarchy()) {
        Transform* t = r->transform->Find(rest);
        if (t && t->gameObject->activeInHierarchy()) return t->gameObject;
      }
    return nullptr;
  }
  for (GameObject* go : s->AllObjects(false))
    if (go->name == name) return go;
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
  Engine& e = Engine::Get();
  if (GameObject* g = FindIn(e.activeScene(), name)) return g;
  return FindIn(e.persistentScene(), name);
}

// ForEachScene visits the persistent scene first, so a match there wins, the reverse of Find.
GameObject* GameObject::FindWithTag(const std::string& tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  Engine::Get().ForEachScene([&](Scene& s) {
    for (GameObject* go : s.AllObjects(false))
      if (go->tag == tag) out.push_back(go);
  });
  return out;
}

}  // namespace ke
