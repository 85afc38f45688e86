#pragma once
// A loaded scene: owns its objects, keeps root order, and holds per-scene
// systems (the physics world is one) created on first use. Adding and
// removing an object or a root costs the same however many there are: each
// object knows its slots; a removed root leaves a hole squeezed out on the
// next read of the root list.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace ke {

class GameObject;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // One physics-length step; `dt` is Time::fixedDeltaTime at the time.
  virtual void FixedStep(float /*dt*/) {}
  // After the frame's Update/LateUpdate, before destruction.
  virtual void FrameEnd() {}
  // Before an object of this scene is freed (with its components).
  virtual void OnObjectDestroyed(GameObject* /*go*/) {}
  // Before a single component is freed (its object lives on).
  virtual void OnComponentDestroyed(class Component* /*c*/) {}
};

class Scene {
 public:
  explicit Scene(std::string n);
  ~Scene();

  std::string name;
  int buildIndex = -1;
  bool isLoaded = true;

  // In the order they became roots.
  const std::vector<GameObject*>& rootObjects() const;
  // Every object in hierarchy (pre-)order.
  std::vector<GameObject*> AllObjects(bool includeInactive = true) const;
  size_t objectCount() const { return m_objects.size(); }

  template <class T>
  T* GetSystem() const {
    auto it = m_systems.find(typeid(T));
    return it == m_systems.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  T* GetOrCreateSystem() {
    if (T* s = GetSystem<T>()) return s;
    auto sys = std::make_unique<T>(*this);
    T* raw = sys.get();
    m_systems[typeid(T)] = std::move(sys);
    m_systemOrder.push_back(raw);
    return raw;
  }
  const std::vector<SceneSystem*>& systems() const { return m_systemOrder; }

  // Ownership plumbing for GameObject/Engine.
  GameObject* Adopt(std::unique_ptr<GameObject> go);
  std::unique_ptr<GameObject> Release(GameObject* go);
  void AddRoot(GameObject* go);
  void RemoveRoot(GameObject* go);

 private:
  std::vector<std::unique_ptr<GameObject>> m_objects;
  mutable std::vector<GameObject*> m_roots;
  mutable size_t m_rootHoles = 0;
  std::map<std::type_index, std::unique_ptr<SceneSystem>> m_systems;
  std::vector<SceneSystem*> m_systemOrder;
};

// Returned by SceneManager::LoadSceneAsync; the switch waits for
// allowSceneActivation.
struct AsyncOperation {
  std::string sceneName;
  float progress = 0.0f;  // reaches 0.9 when loaded and held, 1 when done
  bool isDone = false;
  bool allowSceneActivation = true;
  bool dropped = false;  // a plain load replaced it
};

class SceneManager {
 public:
  static void LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene* GetActiveScene();
  static bool SceneExists(const std::string& name);
};

}  // namespace ke
