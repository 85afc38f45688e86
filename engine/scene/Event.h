#pragma once
// A multicast event for the game's static notifications ("reward earned",
// "consent updated"...). Handlers run in the order they were added.
//  - Add returns an id for Remove; a handler added with an owner is skipped
//    (and dropped) once the owner is destroyed or pending destruction.
//  - During Raise a handler may remove itself or any other: a removed handler
//    is not called afterwards in that raise; handlers added during a raise
//    wait for the next one. Raises may nest.
// Main thread only (service callbacks reach it through Engine::Enqueue).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

namespace ke {

// True while `life` (an object's life record) names an object that is
// neither freed nor pending destruction (nor on a dying GameObject).
bool EventOwnerAlive(const std::shared_ptr<ObjectLife>& life);

using EventId = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventId Add(Handler handler) { return Insert(std::move(handler), nullptr, false); }
  template <class T>
  EventId Add(const Ref<T>& owner, Handler handler) {
    return Insert(std::move(handler), owner.lifeRecord(), true);
  }
  EventId Add(const Object* owner, Handler handler) {
    return Insert(std::move(handler), owner ? owner->life() : nullptr, true);
  }

  // False when no handler has that id (already removed).
  bool Remove(EventId id) {
    for (auto& e : m_entries)
      if (e->id == id && !e->removed) {
        Drop(*e);
        if (m_raising == 0) Compact();
        return true;
      }
    return false;
  }
  // Removes every handler added with `owner`.
  void RemoveAll(const Object* owner) {
    if (!owner) return;
    for (auto& e : m_entries)
      if (!e->removed && e->hasOwner && e->owner == owner->life()) Drop(*e);
    if (m_raising == 0) Compact();
  }
  void Clear() {
    for (auto& e : m_entries)
      if (!e->removed) Drop(*e);
    if (m_raising == 0) Compact();
  }

  template <class... A>
  void Raise(A&&... args) {
    ++m_raising;
    const size_t n = m_entries.size();  // added during the raise: next time
    for (size_t i = 0; i < n; ++i) {
      Entry& e = *m_entries[i];
      if (e.removed) continue;
      if (e.hasOwner && !EventOwnerAlive(e.owner)) {
        Drop(e);
        continue;
      }
      e.handler(args...);
    }
    if (--m_raising == 0) Compact();
  }

  size_t count() const {
    size_t c = 0;
    for (auto& e : m_entries)
      if (!e->removed && (!e->hasOwner || EventOwnerAlive(e->owner))) ++c;
    return c;
  }
  bool empty() const { return count() == 0; }

 private:
  struct Entry {
    EventId id;
    Handler handler;
    std::shared_ptr<ObjectLife> owner;
    bool hasOwner;
    bool removed = false;
  };

  EventId Insert(Handler h, std::shared_ptr<ObjectLife> owner, bool hasOwner) {
    const EventId id = ++m_nextId;
    // Entries are boxed so a handler that adds another cannot move the one running.
    m_entries.push_back(std::unique_ptr<Entry>(new Entry{id, std::move(h), std::move(owner), hasOwner}));
    return id;
  }
  void Drop(Entry& e) {
    e.removed = true;
    m_dirty = true;
  }
  void Compact() {
    if (!m_dirty) return;
    std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    m_dirty = false;
  }

  std::vector<std::unique_ptr<Entry>> m_entries;
  EventId m_nextId = 0;
  int m_raising = 0;
  bool m_dirty = false;
};

}  // namespace ke
