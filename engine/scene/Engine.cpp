/*
 * Owns the single engine instance and drives the game one Frame at a time: clocks, starts, fixed
 * steps, updates, delayed calls, coroutines, late updates, then destruction and scene switches
 * once no hook is being visited. Attaching, enabling, switching objects and loading scenes all
 * lead to ActivateComponent, and its counterpart DeactivateComponent keeps OnEnable and OnDisable
 * paired. Hook lists hold raw pointers whose slots are emptied during a frame and closed up at its
 * end. Since any hook may destroy objects, loops over components hold Ref handles and test them
 * before use.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#ifndef KESTOVAN_ASSETS_DIR
#define KESTOVAN_ASSETS_DIR "assets"
#endif

namespace ke {

namespace {
std::unique_ptr<Engine>& Instance() {
  static std::unique_ptr<Engine> e;
  return e;
}

// Lists a parent before its children; activation and freeing both rely on this order.
void PreOrder(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform->children()) PreOrder(c->gameObject, out);
}

// Lists for switching a branch on or off, one pair per nesting level (an
// OnEnable may switch other objects), kept so a switch in play allocates
// nothing once warmed up. Main thread only, like the rest of the engine.
struct SwitchLists {
  std::vector<GameObject*> objs;
  std::vector<Ref<Component>> comps;
};
// Held by pointer so that a SwitchLists reference in an outer switch stays valid when a nested one
// grows this vector.
std::vector<std::unique_ptr<SwitchLists>> g_switchLists;
size_t g_switchDepth = 0;
}  // namespace

Engine& Engine::Get() {
  auto& e = Instance();
  if (!e) Reset();
  return *e;
}

// Coroutine frames go first, while the objects their locals may refer to still exist; the scenes
// follow.
void Engine::Shutdown() {
  auto& e = Instance();
  if (!e) return;
  // Tear down quietly: no hooks run for a discarded engine.
  for (auto& co : e->m_coroutines)
    if (co->handle) co->handle.destroy();
  e->m_coroutines.clear();
  e->m_invokes.clear();
  e->m_active.reset();
  e->m_persistent.reset();
  e.reset();
}

void Engine::Reset(const EngineOptions& options) {
  Shutdown();
  auto& e = Instance();
  e.reset(new Engine());
  Time::Reset();
  e->m_assetsRoot = options.assetsRoot;
  // The option wins, then the environment variable, then the built-in default. A variable set to
  // nothing counts as not set.
  if (e->m_assetsRoot.empty()) {
    const char* env = std::getenv("KESTOVAN_ASSETS");
    e->m_assetsRoot = env && *env ? env : KESTOVAN_ASSETS_DIR;
  }
  e->m_maxFixedSteps = options.maxFixedStepsPerFrame;
  e->m_active = std::make_unique<Scene>("Untitled");
  e->m_persistent = std::make_unique<Scene>("DontDestroyOnLoad");
}

void Engine::ForEachScene(const std::function<void(Scene&)>& f) {
  if (m_persistent) f(*m_persistent);
  if (m_active) f(*m_active);
}

// ---------------------------------------------------------------- frame loop

void Engine::Frame(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  ++Time::frameCount;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTimeAsDouble += dt;
  Time::unscaledTime = float(Time::unscaledTimeAsDouble);
  Time::realtimeSinceStartup = Time::unscaledTime;
  // The cap applies before the scale: dt 0.5 with a cap of 0.1 and a scale of 2 gives 0.2. A
  // negative scale stops game time, while the unscaled clocks above take the full dt.
  const float scaled = std::min(dt, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
  Time::timeAsDouble += scaled;
  Time::time = float(Time::timeAsDouble);
  Time::timeSinceLevelLoad += scaled;

  Input::NewFrame(dt);
  // These hooks receive unscaled time and run before Time::deltaTime is set for this frame.
  for (auto& hook : frameBeginHooks) hook(dt);

  Time::deltaTime = scaled;
  RunStarts();  // Start comes before a component's first FixedUpdate too
  RunFixedSteps(scaled);
  // The fixed steps left their own step length in deltaTime, so the frame's value is put back.
  Time::deltaTime = scaled;
  // Catches components activated during the fixed steps, so they can get Update in this same
  // frame.
  RunStarts();
  VisitHook(0, &Component::Update);
  RunInvokes();
  RunCoroutines(false);
  VisitHook(2, &Component::LateUpdate);
  ForEachScene([](Scene& s) {
    for (SceneSystem* sys : s.systems()) sys->FrameEnd();
  });
  DrainQueue();
  FlushDestroyed();
  // Comes after destruction, so objects queued in the old scene are handled first. Compaction is
  // last because both steps leave empty slots.
  ApplySceneSwitch();
  CompactHooks();
}

void Engine::RunFixedSteps(float scaledDt) {
  const float step = Time::fixedDeltaTime;
  // A paused game, with no scaled time, takes no steps and keeps its remainder.
  if (step <= 0.0f || scaledDt <= 0.0f) return;
  m_fixedAccumulator += scaledDt;
  int steps = 0;
  // With a step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 over. The small
  // tolerance keeps rounding from delaying a step that is due.
  while (m_fixedAccumulator >= double(step) - 1e-9) {
    if (steps >= m_maxFixedSteps) {
      m_fixedAccumulator = 0.0;  // drop the excess rather than spiral
      break;
    }
    // Read again for each step, since a callback in the previous one may have changed it.
    const float h = Time::fixedDeltaTime;
    Time::deltaTime = h;
    Time::inFixedTimeStep = true;
    Time::fixedTime += h;
    VisitHook(1, &Component::FixedUpdate);
    ForEachScene([h](Scene& s) {
      for (SceneSystem* sys : s.systems()) sys->FixedStep(h);
    });
    RunCoroutines(true);
    Time::inFixedTimeStep = false;
    m_fixedAccumulator -= h;
    ++steps;
  }
}

void Engine::RunStarts() {
  while (!m_pendingStarts.empty()) {
    std::vector<Ref<Component>> batch;
    // Start may activate more components, which would grow the list being walked. They land in the
    // emptied list, and the outer loop starts them in this same call.
    batch.swap(m_pendingStarts);
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      // Cleared before the test below, so a component that is inactive now can be queued again
      // when it is next activated.
      c->m_pendingStart = false;
      if (c->m_started || !c->isActiveAndEnabled()) continue;
      c->m_started = true;
      c->Start();
    }
  }
}

void Engine::VisitHook(int list, void (Component::*hook)()) {
  HookList& hl = m_hooks[list];
  const size_t n = hl.items.size();  // components added during the visit wait a frame
  // Walks by index because a hook may add components and reallocate the vector. The list cannot
  // shrink meanwhile, as Unregister only empties slots.
  for (size_t i = 0; i < n; ++i) {
    Component* c = hl.items[i];
    if (!c || !c->m_started) continue;  // Start comes first
    (c->*hook)();
  }
}

// Closes the gaps and tells each moved component its new slot: [A, null, C] becomes [A, C], with C
// going from slot 2 to 1. Must not run during a visit, which counts on fixed positions.
void Engine::CompactHooks() {
  for (int list = 0; list < kHookListCount; ++list) {
    HookList& hl = m_hooks[list];
    if (!hl.dirty) continue;
    size_t w = 0;
    for (Component* c : hl.items) {
      if (!c) continue;
      c->m_hookSlot[list] = int32_t(w);
      hl.items[w++] = c;
    }
    hl.items.resize(w);
    hl.dirty = false;
  }
}

void Engine::Register(Component* c) {
  for (int i = 0; i < kHookListCount; ++i) {
    // A slot of 0 or more means already listed, so registering twice adds nothing.
    if (!(c->m_hookMask & (1u << i)) || c->m_hookSlot[i] >= 0) continue;
    c->m_hookSlot[i] = int32_t(m_hooks[i].items.size());
    m_hooks[i].items.push_back(c);
  }
}

void Engine::Unregister(Component* c) {
  for (int i = 0; i < kHookListCount; ++i) {
    const int32_t slot = c->m_hookSlot[i];
    if (slot < 0) continue;
    // Emptied rather than erased, so the slots of the other components and the index of a running
    // visit stay right.
    m_hooks[i].items[size_t(slot)] = nullptr;
    m_hooks[i].dirty = true;
    c->m_hookSlot[i] = -1;
  }
}

// ---------------------------------------------------------------- lifecycle

void Engine::ActivateComponent(Component* c) {
  Ref<Component> alive(c);
  // Awake runs once, even for a disabled component. The flag is set before the call so that a
  // SetEnabled inside Awake cannot run it again.
  if (!c->m_awoken) {
    c->m_awoken = true;
    c->Awake();
    // Awake may have destroyed the component or switched its object off.
    if (!alive || !c->gameObject->activeInHierarchy()) return;
  }
  // Tests m_enabledCalled because Awake itself may already have led to OnEnable through
  // SetEnabled.
  if (c->m_enabled && !c->m_enabledCalled && !c->m_destroyPending) {
    c->m_enabledCalled = true;
    Register(c);
    c->OnEnable();
    // Start is only queued here, for RunStarts. The pending flag prevents a second entry when a
    // component is switched off and on before then.
    if (alive && !c->m_started && !c->m_pendingStart) {
      c->m_pendingStart = true;
      m_pendingStarts.push_back(alive);
    }
  }
}

void Engine::DeactivateComponent(Component* c) {
  // No OnDisable without an earlier OnEnable, which also makes repeated calls harmless.
  if (!c->m_enabledCalled) return;
  c->m_enabledCalled = false;
  Unregister(c);
  c->OnDisable();
}

void Engine::OnComponentAttached(Component* c) {
  if (m_building > 0) return;  // the loader activates the whole unit at once
  // The Transform takes no part in activation; the tree walks below leave it out as well.
  if (c == c->gameObject->transform) return;
  if (c->gameObject->activeInHierarchy()) ActivateComponent(c);
}

void Engine::OnEnabledChanged(Component* c) {
  // Before Awake the changed flag is enough, since ActivateComponent reads it later.
  if (!c->gameObject->activeInHierarchy() || !c->m_awoken) return;
  if (c->m_enabled)
    ActivateComponent(c);
  else
    DeactivateComponent(c);
}

void Engine::ActivateTree(GameObject* root) { ActivateTrees({root}); }

void Engine::ActivateTrees(const std::vector<GameObject*>& roots) {
  // Everything is gathered before the first hook runs, as hooks may change the hierarchy. Classes
  // marked runsFirst go ahead of all others across all roots; within each group the hierarchy
  // order holds.
  std::vector<Ref<Component>> order, first;
  for (GameObject* r : roots) {
    std::vector<GameObject*> objs;
    PreOrder(r, objs);
    for (GameObject* go : objs)
      for (auto& c : go->components()) {
        if (c.get() == go->transform) continue;
        (c->classInfo() && c->classInfo()->runsFirst ? first : order).push_back(Ref<Component>(c.get()));
      }
  }
  for (auto* list : {&first, &order})
    for (auto& r : *list) {
      Component* c = r.get();
      // Checked again at its turn, because an earlier component's hooks may have destroyed it or
      // switched its object off.
      if (c && !c->m_destroyPending && c->gameObject->activeInHierarchy()) ActivateComponent(c);
    }
}

void Engine::OnActiveChanged(GameObject* go, bool wasActive) {
  const bool now = go->activeInHierarchy();
  // The caller passes the state from before the change; if the effective state is the same, for
  // instance under an inactive parent, no hooks run.
  if (now == wasActive || m_building > 0) return;
  if (g_switchDepth == g_switchLists.size()) g_switchLists.push_back(std::make_unique<SwitchLists>());
  SwitchLists& lists = *g_switchLists[g_switchDepth++];
  std::vector<GameObject*>& objs = lists.objs;
  std::vector<Ref<Component>>& comps = lists.comps;
  objs.clear();
  comps.clear();
  PreOrder(go, objs);
  for (GameObject* o : objs)
    for (auto& c : o->components())
      if (c.get() != o->transform) comps.push_back(Ref<Component>(c.get()));
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    if (now) {
      if (c->gameObject->activeInHierarchy()) ActivateComponent(c);
    } else {
      // Done for disabled components too, whose coroutines DeactivateComponent would not touch.
      StopCoroutinesOf(c);
      c->m_namedRoutines.clear();
      DeactivateComponent(c);
    }
  }
  objs.clear();
  comps.clear();  // no handle outlives the switch
  --g_switchDepth;
}

void Engine::OnReparented(GameObject* go, bool wasActive) {
  Transform* p = go->transform->parent();
  Scene* target = p ? p->gameObject->scene() : go->scene();
  if (target != go->scene()) {
    std::vector<GameObject*> objs;
    PreOrder(go, objs);
    // A scene owns each object separately, so the whole branch moves, not just its top.
    for (GameObject* o : objs) target->Adopt(o->scene()->Release(o));
  }
  if (p)
    target->RemoveRoot(go);
  else
    target->AddRoot(go);
  // Comes last so that hooks see the final scene and root list.
  OnActiveChanged(go, wasActive);
}

void Engine::MarkDontDestroyOnLoad(Object* obj) {
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject;
  if (!go) return;
  // Moves the whole tree, even when the call names a child or a component in it.
  go = go->transform->root()->gameObject;
  if (go->scene() == m_persistent.get()) return;
  std::vector<GameObject*> objs;
  PreOrder(go, objs);
  Scene* from = go->scene();
  for (GameObject* o : objs) m_persistent->Adopt(from->Release(o));
  m_persistent->AddRoot(go);
}

// ---------------------------------------------------------------- destruction

void Engine::RequestDestroy(Object* obj, float delay) {
  // Without a delay the object is flagged at once, which blocks its activation, and due at -1 it
  // goes at the next flush. With a delay it stays unflagged: 2 seconds asked for at game time 10
  // is due at 12.
  if (delay <= 0.0f) {
    obj->m_destroyPending = true;
    m_destroyQueue.push_back({Ref<Object>(obj), -1.0});
  } else {
    m_destroyQueue.push_back({Ref<Object>(obj), Time::timeAsDouble + delay});
  }
}

void Engine::FlushDestroyed() {
  // Destruction may queue more (OnDestroy destroying others): loop until stable.
  for (int guard = 0; guard < 16; ++guard) {
    std::vector<Ref<Object>> due;
    std::vector<PendingDestroy> keep;
    for (auto& p : m_destroyQueue) {
      // Entries whose object is already gone are dropped.
      if (!p.obj) continue;
      if (p.due <= Time::timeAsDouble)
        due.push_back(p.obj);
      else
        keep.push_back(p);
    }
    // Swapped before anything is destroyed, so requests made by OnDestroy enter the live queue and
    // are seen in the next round. Whatever is left after 16 rounds waits for the next flush.
    m_destroyQueue.swap(keep);
    if (due.empty()) return;
    for (auto& r : due)
      if (Object* o = r.get()) DestroyNow(o);
  }
}

void Engine::DestroyNow(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyObjectTree(go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (c->gameObject && c == c->gameObject->transform) {
      Log::Error("Destroy failed", "a Transform cannot be destroyed; destroy its GameObject");
      return;
    }
    DestroyComponentNow(c);
  }
}

// Work that could call back into the component is stopped first, then OnDisable and OnDestroy run,
// then scene systems are told, and only then is it removed. OnDestroy is skipped if Awake never
// ran.
void Engine::DestroyComponentNow(Component* c) {
  Ref<Component> alive(c);
  c->m_destroyPending = true;
  StopCoroutinesOf(c);
  CancelInvoke(c, nullptr);
  DeactivateComponent(c);
  if (alive && c->m_awoken) c->OnDestroy();
  if (!alive) return;
  // Makes sure no hook list keeps a raw pointer to the component about to be removed.
  Unregister(c);
  GameObject* go = c->gameObject;
  if (Scene* s = go->scene())
    for (SceneSystem* sys : s->systems()) sys->OnComponentDestroyed(c);
  go->RemoveComponentNow(c);
}

void Engine::DestroyObjectTree(GameObject* go) {
  std::vector<GameObject*> objs;
  PreOrder(go, objs);
  std::vector<Ref<Component>> comps;
  for (GameObject* o : objs) {
    // The whole branch is flagged before any hook runs, so no hook can enable a component that is
    // about to go.
    o->m_destroyPending = true;
    for (auto& c : o->components()) {
      c->m_destroyPending = true;
      if (c.get() != o->transform) comps.push_back(Ref<Component>(c.get()));
    }
  }
  for (auto& r : comps)
    if (Component* c = r.get()) {
      StopCoroutinesOf(c);
      CancelInvoke(c, nullptr);
      DeactivateComponent(c);
    }
  // A second pass, so every OnDisable in the branch comes before the first OnDestroy.
  for (auto& r : comps)
    if (Component* c = r.get())
      if (c->m_awoken) c->OnDestroy();
  Ref<GameObject> alive(go);
  if (!alive) return;
  Scene* scene = go->scene();
  // Systems are told while the objects still exist.
  for (GameObject* o : objs)
    for (SceneSystem* sys : scene->systems()) sys->OnObjectDestroyed(o);
  for (auto& r : comps)
    if (Component* c = r.get()) Unregister(c);
  // Only the top of the branch needs unlinking, because its parent lives on while the rest goes
  // together.
  if (Transform* p = go->transform->parent()) {
    auto& sib = const_cast<std::vector<Transform*>&>(p->children());
    sib.erase(std::remove(sib.begin(), sib.end(), go->transform), sib.end());
  }
  // Children first so nothing points at a freed parent while freeing.
  for (size_t i = objs.size(); i-- > 0;) {
    auto owned = scene->Release(objs[i]);
    owned.reset();
  }
}

void Engine::UnloadScene(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  // A copy, because destroying roots changes the scene's own list.
  auto roots = scene->rootObjects();
  for (GameObject* r : roots)
    if (Ref<GameObject>(r)) DestroyObjectTree(r);
  scene.reset();
}

// ---------------------------------------------------------------- scenes

bool Engine::RequestLoadScene(const std::string& name) {
  // Checked at once so the caller learns of a bad name; the switch itself waits for the end of the
  // frame.
  if (!SceneLoader::SceneFileExists(name)) {
    Log::Error("LoadScene failed", "no scene named \"" + name + "\"");
    return false;
  }
  m_pendingScene = name;
  // A direct load replaces an asynchronous one still in progress.
  if (m_asyncOp) {
    m_asyncOp->dropped = true;
    m_asyncOp.reset();
  }
  return true;
}

void Engine::RequestAsyncLoad(const std::shared_ptr<AsyncOperation>& op) {
  if (m_asyncOp) m_asyncOp->dropped = true;
  m_asyncOp = op;
}

bool Engine::LoadSceneNow(const std::string& name) {
  auto fresh = std::make_unique<Scene>(name);
  std::vector<GameObject*> roots;
  std::string err;
  // While the count is above zero, attaching components and switching objects run no activation,
  // so no hook sees a half-built scene.
  ++m_building;
  const bool ok = SceneLoader::BuildScene(name, *fresh, roots, err);
  --m_building;
  if (!ok) {
    Log::Error("Scene load failed", err);
    return false;
  }
  // The old scene goes only after the new one was built, so a failed load leaves it running. Its
  // OnDestroy calls come before the new scene's Awake calls.
  UnloadScene(m_active);
  m_active = std::move(fresh);
  Time::timeSinceLevelLoad = 0.0f;
  ActivateTrees(roots);
  return true;
}

void Engine::ApplySceneSwitch() {
  if (!m_pendingScene.empty()) {
    // The request is taken out before loading, so one made by a hook during the load is kept for
    // the next frame.
    const std::string name = std::move(m_pendingScene);
    m_pendingScene.clear();
    LoadSceneNow(name);
    return;
  }
  if (m_asyncOp) {
    auto op = m_asyncOp;
    // The first pass only reports 0.9; activation comes on a later frame, once
    // allowSceneActivation is set.
    if (op->progress < 0.9f) {
      op->progress = 0.9f;  // files are read at activation; loading is quick
      return;
    }
    if (!op->allowSceneActivation) return;
    // Cleared before the load so that a new request from the incoming scene is not wiped out.
    m_asyncOp.reset();
    LoadSceneNow(op->sceneName);
    op->progress = 1.0f;
    op->isDone = true;
  }
}

// ---------------------------------------------------------------- application events

namespace {
// Takes a snapshot of handles, since a handler may change the list or destroy a later listener.
std::vector<Ref<Component>> Listeners(const std::vector<Component*>& items) {
  std::vector<Ref<Component>> out;
  for (Component* c : items)
    if (c) out.emplace_back(c);
  return out;
}
}  // namespace

// Unlike VisitHook, these notifications do not wait for Start to have run.
void Engine::SendApplicationPause(bool paused) {
  for (auto& r : Listeners(m_hooks[kAppEventsList].items))
    if (Component* c = r.get()) c->OnApplicationPause(paused);
}
void Engine::SendApplicationFocus(bool focus) {
  for (auto& r : Listeners(m_hooks[kAppEventsList].items))
    if (Component* c = r.get()) c->OnApplicationFocus(focus);
}
void Engine::SendApplicationQuit() {
  for (auto& r : Listeners(m_hooks[kAppEventsList].items))
    if (Component* c = r.get()) c->OnApplicationQuit();
}

}  // namespace ke
