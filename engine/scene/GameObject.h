#pragma once
// GameObject: a named node with a Transform and owned components. Objects are
// owned by their scene; destruction is deferred to the frame's end.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"

namespace ke {

class Component;
class Transform;
class Scene;
struct ClassInfo;

class GameObject : public Object {
 public:
  // Creates the object as a root of `scene` (the active scene by default).
  // The scene owns it; free it with Destroy.
  static GameObject* Create(const std::string& name = "GameObject", Scene* scene = nullptr);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform* transform = nullptr;

  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool value);
  bool CompareTag(const std::string& t) const { return tag == t; }
  Scene* scene() const { return m_scene; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // Adds a component by registered class name; nullptr for an unknown name.
  Component* AddComponent(const std::string& className);

  template <class T>
  T* GetComponent() const;
  Component* GetComponent(const std::string& className) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Pre-order over this object and its descendants.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  // Internal: used by Engine and scene loading.
  Component* AttachComponent(std::unique_ptr<Component> c, const ClassInfo* info, uint32_t hookMask);
  void RemoveComponentNow(Component* c);
  void SetSceneInternal(Scene* s) { m_scene = s; }
  // Sets the flag without hooks (only while a unit is being built).
  void SetActiveSelfRaw(bool v) { m_activeSelf = v; }

  size_t ChildCount() const;
  GameObject* ChildObject(size_t i) const;
  GameObject* ParentObject() const;

  template <class T>
  static void CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out, bool firstOnly);

 private:
  friend class Engine;
  friend class Scene;
  GameObject() = default;
  bool m_activeSelf = true;
  Scene* m_scene = nullptr;
  int32_t m_sceneSlot = -1;  // index in the scene's object list
  int32_t m_rootSlot = -1;   // index in the scene's root list, -1 when not a root
  std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
constexpr bool kDisallowMultipleOf = requires { T::kDisallowMultiple; };

}  // namespace ke

#include "engine/scene/Component.h"
#include "engine/reflect/Registry.h"

namespace ke {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  if constexpr (kDisallowMultipleOf<T>) {
    if (GetComponent<T>()) return nullptr;
  }
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T*>(AttachComponent(std::move(c), Registry::FindByType(typeid(T)), HookMaskOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : m_components)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : m_components)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void GameObject::CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out,
                                   bool firstOnly) {
  if (!includeInactive && !go->activeInHierarchy()) return;
  for (auto& c : go->m_components) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (size_t i = 0; i < go->ChildCount(); ++i) {
    CollectInChildren<T>(go->ChildObject(i), includeInactive, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren<T>(this, includeInactive, out, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren<T>(this, includeInactive, out, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->ParentObject())
    if (auto* c = g->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace ke

#include "engine/scene/Transform.h"
