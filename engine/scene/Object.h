#pragma once
// Base of everything that lives in a scene. Each object owns a small life
// record that weak handles (Ref<T>) share; it is cleared when the object is
// freed, so a Ref reads null from then on.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace ke {

class Object;

struct ObjectLife {
  Object* ptr = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  // A copy is a new object with its own identity (components are never
  // copied; see Component).
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) = delete;

  uint64_t GetInstanceID() const { return m_id; }
  const std::shared_ptr<ObjectLife>& life() const { return m_life; }

  // Deferred to the end of the frame (or after `delay` seconds of game time).
  static void Destroy(Object* obj, float delay = 0.0f);
  static void DestroyImmediate(Object* obj);
  static void DontDestroyOnLoad(Object* obj);

  // True once Destroy has taken effect-pending; the object is still usable
  // until the frame ends.
  bool IsDestroyPending() const { return m_destroyPending; }

 protected:
  friend class Engine;
  bool m_destroyPending = false;

 private:
  std::shared_ptr<ObjectLife> m_life;
  uint64_t m_id;
};

// Weak handle: null once the target has been freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : m_life(p ? static_cast<const Object*>(p)->life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : m_life(other.lifeRecord()) {}

  T* get() const { return (m_life && m_life->ptr) ? static_cast<T*>(m_life->ptr) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator!=(std::nullptr_t) const { return get() != nullptr; }
  template <class U>
  bool operator==(const Ref<U>& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { m_life.reset(); }

  const std::shared_ptr<ObjectLife>& lifeRecord() const { return m_life; }

 private:
  std::shared_ptr<ObjectLife> m_life;
};

}  // namespace ke
