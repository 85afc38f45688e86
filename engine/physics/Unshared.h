#pragma once
// Holder of a component's Bullet record. The record type may be incomplete
// where the component is declared, so game headers never pull in Bullet.
#include <memory>

namespace ke {

// Copying a component (Instantiate) must not copy its Bullet record.
template <class T>
class Unshared {
 public:
  Unshared() = default;
  Unshared(const Unshared&) {}
  Unshared& operator=(const Unshared&) { return *this; }
  T* get() const { return m_p.get(); }
  T* operator->() const { return m_p.get(); }
  explicit operator bool() const { return bool(m_p); }
  T& Ensure() {
    if (!m_p) m_p = std::make_unique<T>();
    return *m_p;
  }

 private:
  std::unique_ptr<T> m_p;
};

}  // namespace ke
