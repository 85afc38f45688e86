/*
 * Gives components their calls for delayed methods, coroutines and messages, mostly by forwarding
 * to the one Engine. Calls by name look the method up in the class registry, so they need a
 * registered class. The component itself remembers which coroutines were started by name, so they
 * can be stopped by name.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"

namespace ke {

void Component::SetEnabled(bool value) {
  if (m_enabled == value) return;
  // Set before the engine is told, because OnEnabledChanged reads the new flag to choose between
  // activating and deactivating.
  m_enabled = value;
  Engine::Get().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return m_enabled && gameObject && gameObject->activeInHierarchy(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject && gameObject->tag == tag; }

// A period of -1 marks a call that does not repeat.
void Component::Invoke(const std::string& method, float delay) { Engine::Get().Invoke(this, method, delay, -1.0f); }

void Component::InvokeRepeating(const std::string& method, float delay, float period) {
  Engine::Get().Invoke(this, method, delay, period);
}

// A null method name stands for all methods of this component.
void Component::CancelInvoke() { Engine::Get().CancelInvoke(this, nullptr); }
void Component::CancelInvoke(const std::string& method) { Engine::Get().CancelInvoke(this, &method); }
bool Component::IsInvoking() const { return Engine::Get().IsInvoking(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return Engine::Get().IsInvoking(this, &method); }

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
  return Engine::Get().StartCoroutine(this, std::move(routine));
}

CoroutineHandle Component::StartCoroutine(const std::string& method) {
  const MethodInfo* m = m_classInfo ? m_classInfo->FindMethod(method) : nullptr;
  if (!m || !m->routine) {
    Log::Error("StartCoroutine failed", "no coroutine \"" + method + "\" on " +
                                            (m_classInfo ? m_classInfo->name : std::string("an unregistered class")));
    return {};
  }
  CoroutineHandle h = Engine::Get().StartCoroutine(this, m->routine(this));
  // Only a handle with state behind it is worth remembering for a later stop by name.
  if (h.state()) m_namedRoutines.emplace_back(method, h);
  return h;
}

void Component::StopCoroutine(const CoroutineHandle& handle) { Engine::Get().StopCoroutine(handle); }

// Stops every coroutine started under this name, and on the way drops finished ones of other names
// so the list does not keep them.
void Component::StopCoroutine(const std::string& method) {
  for (auto it = m_namedRoutines.begin(); it != m_namedRoutines.end();) {
    if (it->first == method) {
      Engine::Get().StopCoroutine(it->second);
      it = m_namedRoutines.erase(it);
    } else if (!it->second.running()) {
      it = m_namedRoutines.erase(it);
    } else {
      ++it;
    }
  }
}

void Component::StopAllCoroutines() {
  m_namedRoutines.clear();
  Engine::Get().StopCoroutinesOf(this);
}

bool Component::SendMessage(const std::string& method) {
  const MethodInfo* m = m_classInfo ? m_classInfo->FindMethod(method) : nullptr;
  if (!m) return false;
  // The method gets an empty argument; true means it was found and called.
  m->call(this, MethodArg{});
  return true;
}

}  // namespace ke
