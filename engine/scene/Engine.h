#pragma once
// The engine: owns the scenes, the per-hook visit lists, the one delayed-call
// scheduler (for every scene), the coroutines and the deferred-destroy queue,
// and runs one frame in the fixed order:
//   input -> frameBeginHooks -> pending Starts -> fixed steps (FixedUpdate,
//   scene systems' FixedStep: physics and contacts, fixed waits) -> pending
//   Starts -> Updates -> delayed calls -> coroutines -> LateUpdates -> scene
//   systems' FrameEnd -> main-thread queue -> destruction -> scene switch
//   -> visit lists squeezed.
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Coroutine.h"

namespace ke {

class Component;
class GameObject;
struct MethodInfo;

struct EngineOptions {
  std::string assetsRoot;  // empty: KESTOVAN_ASSETS or the built-in path
  int maxFixedStepsPerFrame = 5;
};

class Engine {
 public:
  static Engine& Get();
  // Starts a fresh engine (tests call this per case); drops every scene.
  static void Reset(const EngineOptions& options = {});
  // Drops every scene and the engine itself, quietly (no hooks). The program
  // calls it before returning from main, while every registry the
  // components leave is still alive; Get() afterwards starts a fresh engine.
  static void Shutdown();

  // Runs one frame of `dt` real seconds.
  void Frame(float dt);
  const std::string& assetsRoot() const { return m_assetsRoot; }
  void SetAssetsRoot(const std::string& root) { m_assetsRoot = root; }

  Scene* activeScene() { return m_active.get(); }
  Scene* persistentScene() { return m_persistent.get(); }
  // Calls f for every loaded scene (persistent first).
  void ForEachScene(const std::function<void(Scene&)>& f);

  // Scene switching, applied at the frame's end.
  bool RequestLoadScene(const std::string& name);
  void RequestAsyncLoad(const std::shared_ptr<struct AsyncOperation>& op);
  // Loads now (used at start and by tests); false with a logged error on failure.
  bool LoadSceneNow(const std::string& name);

  // Object lifetime.
  void RequestDestroy(Object* obj, float delay);
  void DestroyNow(Object* obj);
  void MarkDontDestroyOnLoad(Object* obj);
  void FlushDestroyed();

  // Component lifecycle, called by GameObject/Transform.
  void OnComponentAttached(Component* c);
  void OnActiveChanged(GameObject* go, bool wasActiveInHierarchy);
  void OnReparented(GameObject* go, bool wasActiveInHierarchy);
  void OnEnabledChanged(Component* c);
  // Runs Awake/OnEnable over a freshly built hierarchy (scene load, instantiate).
  void ActivateTree(GameObject* root);
  void ActivateTrees(const std::vector<GameObject*>& roots);
  // While building, attaching components runs no hooks.
  void BeginBuild() { ++m_building; }
  void EndBuild() { --m_building; }
  bool building() const { return m_building > 0; }

  // Delayed calls, run after the Updates in order of due time, then of the
  // order they were made; a call made during the pass waits for the next
  // frame. A repeated call keeps its phase (due += period) and fires once for
  // each period that has passed, at most kMaxRepeatsPerFrame times a frame
  // (the periods beyond are dropped, the phase kept). A period of 0 fires
  // once every frame.
  static constexpr int kMaxRepeatsPerFrame = 10;
  void Invoke(Component* target, const std::string& method, float delay, float period);
  void CancelInvoke(Component* target, const std::string* method);
  bool IsInvoking(const Component* target, const std::string* method) const;
  size_t pendingInvokeCount() const { return m_invokes.size(); }

  // Coroutines.
  CoroutineHandle StartCoroutine(Component* owner, Coroutine routine);
  void StopCoroutine(const CoroutineHandle& h);
  void StopCoroutinesOf(const Component* owner);
  size_t runningCoroutineCount() const;

  // Main-thread queue: safe from any thread; drained once per frame. Actions
  // added while draining run in the same drain.
  void Enqueue(std::function<void()> action);

  // Application notifications to every live component that listens.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focus);
  void SendApplicationQuit();

  // Called once a frame with its real dt, after the input is sampled and
  // before the fixed steps; engine modules hook in here.
  std::vector<std::function<void(float)>> frameBeginHooks;

  bool quitRequested = false;

 private:
  Engine() = default;
  struct HookList {
    std::vector<Component*> items;
    bool dirty = false;
  };
  struct InvokeEntry {
    Ref<Component> target;
    uint64_t targetId = 0;
    std::string method;
    float period = -1.0f;
    int burstFrame = -1;  // frame of the latest catch-up firing, and how many
    int burstCount = 0;
  };
  // Keyed by (due, order made); the order stays with a repeated call.
  using InvokeMap = std::map<std::pair<double, uint64_t>, InvokeEntry>;
  struct CoEntry {
    Ref<Component> owner;
    Coroutine::Handle handle;
    std::shared_ptr<CoroutineState> state;
  };
  struct PendingDestroy {
    Ref<Object> obj;
    double due;
  };

  void RunFixedSteps(float scaledDt);
  void RunStarts();
  void VisitHook(int list, void (Component::*hook)());
  void CompactHooks();
  void RunInvokes();
  void EraseInvoke(InvokeMap::iterator it);
  void RescheduleInvoke(InvokeMap::iterator it, std::pair<double, uint64_t> key);
  void RunCoroutines(bool fixedPhase);
  bool ResumeCoroutine(CoEntry& e);
  void DrainQueue();
  void ApplySceneSwitch();
  void Register(Component* c);
  void Unregister(Component* c);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void DestroyObjectTree(GameObject* go);
  void DestroyComponentNow(Component* c);
  void UnloadScene(std::unique_ptr<Scene>& scene);

  std::string m_assetsRoot;
  int m_maxFixedSteps = 5;
  std::unique_ptr<Scene> m_active;
  std::unique_ptr<Scene> m_persistent;
  // Removal leaves a hole; holes are squeezed out once a frame.
  HookList m_hooks[kHookListCount];
  std::vector<Ref<Component>> m_pendingStarts;
  InvokeMap m_invokes;
  // Each target's pending calls (by instance id), so cancelling and asking
  // touch only that target's calls.
  std::unordered_map<uint64_t, std::vector<InvokeMap::iterator>> m_invokesByTarget;
  uint64_t m_invokeSeq = 0;
  std::vector<std::unique_ptr<CoEntry>> m_coroutines;
  uint64_t m_coroutineSeq = 0;
  std::vector<PendingDestroy> m_destroyQueue;
  std::vector<std::function<void()>> m_queue;
  std::vector<std::function<void()>> m_draining;
  std::mutex m_queueMutex;
  double m_fixedAccumulator = 0.0;
  std::string m_pendingScene;
  std::shared_ptr<struct AsyncOperation> m_asyncOp;
  int m_building = 0;  // >0 while a scene or template is being built
  friend class SceneLoader;
  friend class SceneManager;
};

}  // namespace ke
