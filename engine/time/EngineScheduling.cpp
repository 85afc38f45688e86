// The engine's timed work: delayed and repeated calls by method name, the
// coroutines it resumes each frame and after each fixed step, and the
// main-thread queue. Part of Engine; the frame loop is in engine/scene/Engine.cpp.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace ke {
// ---------------------------------------------------------------- delayed calls

void Engine::Invoke(Component* target, const std::string& method, float delay, float period) {
  if (!target) return;
  const ClassInfo* info = target->classInfo();
  if (!info || !info->FindMethod(method)) {
    Log::Error("Invoke failed", "no method \"" + method + "\" on " + (info ? info->name : std::string("an unregistered class")));
    return;
  }
  InvokeEntry e{Ref<Component>(target), method, period};
  m_invokes.emplace(std::make_pair(Time::timeAsDouble + std::max(0.0f, delay), m_invokeSeq++), std::move(e));
}

void Engine::CancelInvoke(Component* target, const std::string* method) {
  for (auto it = m_invokes.begin(); it != m_invokes.end();) {
    Component* t = it->second.target.get();
    if (!t || (t == target && (!method || it->second.method == *method)))
      it = m_invokes.erase(it);
    else
      ++it;
  }
}

bool Engine::IsInvoking(const Component* target, const std::string* method) const {
  for (auto& [k, e] : m_invokes)
    if (e.target.get() == target && (!method || e.method == *method)) return true;
  return false;
}

void Engine::RunInvokes() {
  const uint64_t seqLimit = m_invokeSeq;  // calls made during this pass wait a frame
  while (!m_invokes.empty()) {
    auto it = m_invokes.begin();
    if (it->first.first > Time::timeAsDouble) break;
    if (it->first.second >= seqLimit) {
      // Entries made this pass: find the next older one, if any.
      auto older = std::find_if(m_invokes.begin(), m_invokes.end(), [&](auto& kv) {
        return kv.first.first <= Time::timeAsDouble && kv.first.second < seqLimit;
      });
      if (older == m_invokes.end() || older->first.first > Time::timeAsDouble) break;
      it = older;
    }
    const double due = it->first.first;
    InvokeEntry e = std::move(it->second);
    m_invokes.erase(it);
    Component* t = e.target.get();
    if (!t || t->m_destroyPending) continue;
    const MethodInfo* m = t->classInfo() ? t->classInfo()->FindMethod(e.method) : nullptr;
    if (!m) continue;
    if (e.period > 0.0f) {
      double next = due + e.period;
      if (next <= Time::timeAsDouble) next = Time::timeAsDouble + e.period * 0.5;  // never fire twice a pass
      m_invokes.emplace(std::make_pair(next, m_invokeSeq++), e);
    } else if (e.period == 0.0f) {
      m_invokes.emplace(std::make_pair(Time::timeAsDouble, m_invokeSeq++), e);
    }
    m->call(t, MethodArg{});
  }
}

// ---------------------------------------------------------------- coroutines

CoroutineHandle Engine::StartCoroutine(Component* owner, Coroutine routine) {
  if (!owner || !routine.valid()) return {};
  if (!owner->gameObject || !owner->gameObject->activeInHierarchy()) {
    Log::Error("StartCoroutine failed", "object \"" + (owner->gameObject ? owner->gameObject->name : std::string("?")) +
                                            "\" is inactive");
    return {};
  }
  auto entry = std::make_unique<CoEntry>();
  entry->owner = Ref<Component>(owner);
  entry->handle = routine.Release();
  entry->handle.promise().owner = owner;
  entry->state = std::make_shared<CoroutineState>();
  entry->state->id = ++m_coroutineSeq;
  CoroutineHandle h(entry->state);
  CoEntry* raw = entry.get();
  m_coroutines.push_back(std::move(entry));
  ResumeCoroutine(*raw);
  return h;
}

void Coroutine::await_suspend(Handle waiter) {
  Component* owner = waiter.promise().owner;
  CoroutineHandle child = Engine::Get().StartCoroutine(owner, std::move(*this));
  waiter.promise().wait = WaitState{WaitKind::Routine, 0.0, Time::frameCount, nullptr, child.state()};
}

void CoroutineHandle::await_suspend(Coroutine::Handle waiter) const {
  waiter.promise().wait = WaitState{WaitKind::Routine, 0.0, Time::frameCount, nullptr, m_state};
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::Seconds, Time::timeAsDouble + seconds, Time::frameCount, nullptr, nullptr};
}
void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
  h.promise().wait =
      WaitState{WaitKind::Realtime, Time::unscaledTimeAsDouble + seconds, Time::frameCount, nullptr, nullptr};
}
void NextFrame::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::NextFrame, 0.0, Time::frameCount, nullptr, nullptr};
}
void WaitForFixedUpdate::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::FixedUpdate, 0.0, Time::frameCount, nullptr, nullptr};
}
void WaitUntil::await_suspend(Coroutine::Handle h) {
  h.promise().wait = WaitState{WaitKind::Until, 0.0, Time::frameCount, std::move(pred), nullptr};
}
void WaitWhile::await_suspend(Coroutine::Handle h) {
  h.promise().wait = WaitState{WaitKind::While, 0.0, Time::frameCount, std::move(pred), nullptr};
}

bool Engine::ResumeCoroutine(CoEntry& e) {
  e.handle.promise().wait = WaitState{};
  std::shared_ptr<CoroutineState> st = e.state;
  e.handle.resume();
  if (e.handle.done()) st->done = true;
  return !st->done;
}

void Engine::RunCoroutines(bool fixedPhase) {
  // Deactivation and destruction stop their coroutines when they happen, so
  // the owner is checked only before a resume; waits that are not due are
  // skipped first (this pass visits every pending coroutine twice a frame).
  size_t finished = 0;
  for (size_t i = 0; i < m_coroutines.size(); ++i) {
    CoEntry* e = m_coroutines[i].get();
    if (e->state->done || e->state->stopped) {
      ++finished;
      continue;
    }
    const WaitState& w = e->handle.promise().wait;
    if (fixedPhase != (w.kind == WaitKind::FixedUpdate)) continue;
    if (!fixedPhase && Time::frameCount <= w.frame) continue;
    if (w.kind == WaitKind::Seconds && Time::timeAsDouble < w.until - 1e-9) continue;
    if (w.kind == WaitKind::Realtime && Time::unscaledTimeAsDouble < w.until - 1e-9) continue;
    Component* owner = e->owner.get();
    if (!owner || owner->m_destroyPending || !owner->gameObject->activeInHierarchy()) {
      e->state->stopped = true;
      ++finished;
      continue;
    }
    bool ready = true;
    switch (w.kind) {
      case WaitKind::Until:
        ready = !w.pred || w.pred();
        break;
      case WaitKind::While:
        ready = !w.pred || !w.pred();
        break;
      case WaitKind::Routine:
        ready = !w.other || w.other->done || w.other->stopped;
        break;
      default:
        break;
    }
    if (ready && !ResumeCoroutine(*m_coroutines[i])) ++finished;
  }
  if (finished == 0) return;
  // Sweep finished and stopped routines (never while one is resuming: this
  // runs after the pass).
  size_t w = 0;
  for (size_t i = 0; i < m_coroutines.size(); ++i) {
    auto& e = m_coroutines[i];
    if (e->state->done || e->state->stopped) {
      if (e->handle) e->handle.destroy();
      continue;
    }
    if (w != i) m_coroutines[w] = std::move(e);
    ++w;
  }
  m_coroutines.resize(w);
}

void Engine::StopCoroutine(const CoroutineHandle& h) {
  if (h.state()) h.state()->stopped = true;
}

void Engine::StopCoroutinesOf(const Component* owner) {
  for (auto& e : m_coroutines)
    if (e->owner.get() == owner || !e->owner) e->state->stopped = true;
}

size_t Engine::runningCoroutineCount() const {
  size_t n = 0;
  for (auto& e : m_coroutines)
    if (!e->state->done && !e->state->stopped) ++n;
  return n;
}

// ---------------------------------------------------------------- main-thread queue

void Engine::Enqueue(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(m_queueMutex);
  m_queue.push_back(std::move(action));
}

void Engine::DrainQueue() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(m_queueMutex);
      if (m_queue.empty()) return;
      m_draining.swap(m_queue);
    }
    for (auto& a : m_draining) a();
    m_draining.clear();
  }
}

}  // namespace ke
