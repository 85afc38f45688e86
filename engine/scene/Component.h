#pragma once
// Component: the unit of game behaviour. Hooks are virtual and public; the
// frame loop only visits a component for a per-frame hook when its class
// overrides it (worked out at compile time in AddComponent / the registry).
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/time/Coroutine.h"

namespace ke {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct PointerEventData;
struct ClassInfo;

enum HookBits : uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookAppEvents = 1u << 3,
  // Pointer handlers: the UI event system sends an event only to components
  // whose class overrides the handler, and bubbles to the nearest parent
  // that has one.
  kHookPointerDown = 1u << 4,
  kHookPointerUp = 1u << 5,
  kHookPointerClick = 1u << 6,
  kHookPointerEnter = 1u << 7,
  kHookPointerExit = 1u << 8,
  kHookBeginDrag = 1u << 9,
  kHookDrag = 1u << 10,
  kHookEndDrag = 1u << 11,
  // Physics callbacks: the physics layer only calls components whose class
  // overrides a trigger or collision handler.
  kHookTriggerEvents = 1u << 12,
  kHookCollisionEvents = 1u << 13,
  // Animator callbacks (root motion, IK): the animator calls only components
  // of its object whose class overrides one.
  kHookAnimatorEvents = 1u << 14,
};
// Visit lists: Update, FixedUpdate, LateUpdate and the application events
// (list i holds the components whose mask has bit i).
constexpr int kHookListCount = 4;
constexpr int kAppEventsList = 3;
static_assert(kHookAppEvents == 1u << kAppEventsList);

// Never copied: Instantiate builds a fresh component of the class and copies
// its registered fields, so run-time state (coroutines, delayed calls,
// members no data sets) starts afresh on the copy.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Runs once after scene data has set the fields, before Awake.
  virtual void OnAfterLoad() {}

  // Physics callbacks (raised by the physics layer after each step).
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  // After each animator step: IK per layer with an IK pass, then root motion.
  virtual void OnAnimatorIK(int) {}
  virtual void OnAnimatorMove() {}

  // Application notifications.
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}

  // Pointer handlers for UI widgets.
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}

  // Convenience look-ups on the owning object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  bool CompareTag(const std::string& tag) const;

  // Delayed calls by method name (see the class registry). They run on game
  // time, keep firing while the object is inactive and end with the object.
  // A repeated call keeps its phase; see Engine::kMaxRepeatsPerFrame.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float period);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& method) const;

  // Coroutines: run until their first wait at once, then resume from the
  // frame loop. Stopped by deactivation of the object or its destruction.
  CoroutineHandle StartCoroutine(Coroutine routine);
  CoroutineHandle StartCoroutine(const std::string& method);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopCoroutine(const std::string& method);
  void StopAllCoroutines();

  // Calls a registered method by name; false when the class has none.
  bool SendMessage(const std::string& method);

  const ClassInfo* classInfo() const { return m_classInfo; }
  uint32_t hookMask() const { return m_hookMask; }
  // Sets the flag without hooks (only while a unit is being built).
  void SetEnabledRaw(bool v) { m_enabled = v; }

 private:
  friend class Engine;
  friend class GameObject;
  const ClassInfo* m_classInfo = nullptr;
  uint32_t m_hookMask = 0;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_enabledCalled = false;  // OnEnable delivered, OnDisable owed
  bool m_pendingStart = false;
  int32_t m_hookSlot[kHookListCount] = {-1, -1, -1, -1};
  std::vector<std::pair<std::string, CoroutineHandle>> m_namedRoutines;
  // This component's coroutines, so stopping them touches no one else's.
  std::vector<std::shared_ptr<CoroutineState>> m_routines;
};

template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)> ||
                !std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)> ||
                !std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>)
    m |= kHookAppEvents;
  using P = void (Component::*)(const PointerEventData&);
  if constexpr (!std::is_same_v<decltype(&T::OnPointerDown), P>) m |= kHookPointerDown;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerUp), P>) m |= kHookPointerUp;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerClick), P>) m |= kHookPointerClick;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerEnter), P>) m |= kHookPointerEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerExit), P>) m |= kHookPointerExit;
  if constexpr (!std::is_same_v<decltype(&T::OnBeginDrag), P>) m |= kHookBeginDrag;
  if constexpr (!std::is_same_v<decltype(&T::OnDrag), P>) m |= kHookDrag;
  if constexpr (!std::is_same_v<decltype(&T::OnEndDrag), P>) m |= kHookEndDrag;
  using TriggerHook = void (Component::*)(Collider*);
  using CollisionHook = void (Component::*)(const Collision&);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>)
    m |= kHookTriggerEvents;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> ||
                !std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook> ||
                !std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>)
    m |= kHookCollisionEvents;
  if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Component::*)(int)> ||
                !std::is_same_v<decltype(&T::OnAnimatorMove), void (Component::*)()>)
    m |= kHookAnimatorEvents;
  return m;
}

}  // namespace ke

#include "engine/scene/GameObject.h"

namespace ke {
template <class T>
T* Component::GetComponent() const {
  return gameObject ? gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject ? gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject ? gameObject->GetComponentInParent<T>() : nullptr;
}
}  // namespace ke
