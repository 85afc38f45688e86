// The engine's timed work: delayed and repeated calls by method name, the
// coroutines it resumes each frame and after each fixed step, and the
// main-thread queue. Part of Engine; the frame loop is in engine/scene/Engine.cpp.
#include <algorithm>
#include <cmath>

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
  const uint64_t id = target->GetInstanceID();
  InvokeEntry e{Ref<Component>(target), id, method, period};
  // Calls are sorted by due time and then by a rising sequence number, so two due at the same
  // moment run in the order they were made. A negative delay counts as zero. The index by target
  // holds iterators into this map and must be updated with it.
  auto it = m_invokes.emplace(std::make_pair(Time::timeAsDouble + std::max(0.0f, delay), m_invokeSeq++), std::move(e));
  m_invokesByTarget[id].push_back(it.first);
}

// Removes a call from both the index and the map. The index entry goes first, as it is found
// through the iterator that the map erase invalidates. The stored targetId is used because the
// component itself may be gone.
void Engine::EraseInvoke(InvokeMap::iterator it) {
  auto slot = m_invokesByTarget.find(it->second.targetId);
  if (slot != m_invokesByTarget.end()) {
    auto& list = slot->second;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == it) {
        list[i] = list.back();
        list.pop_back();
        break;
      }
    if (list.empty()) m_invokesByTarget.erase(slot);
  }
  m_invokes.erase(it);
}

void Engine::RescheduleInvoke(InvokeMap::iterator it, std::pair<double, uint64_t> key) {
  // Moves the node itself: no allocation for a repeated call.
  InvokeMap::iterator* entry = nullptr;
  // The index entry is found before extract(), which invalidates the iterator; afterwards it
  // receives the node's new position.
  for (auto& x : m_invokesByTarget[it->second.targetId])
    if (x == it) entry = &x;
  auto node = m_invokes.extract(it);
  node.key() = key;
  auto moved = m_invokes.insert(std::move(node)).position;
  if (entry) *entry = moved;
}

void Engine::CancelInvoke(Component* target, const std::string* method) {
  if (!target) return;
  auto slot = m_invokesByTarget.find(target->GetInstanceID());
  if (slot == m_invokesByTarget.end()) return;
  // Collected first, because EraseInvoke() reorders the list and may erase the slot being walked.
  std::vector<InvokeMap::iterator> doomed;
  for (auto it : slot->second)
    if (!method || it->second.method == *method) doomed.push_back(it);
  for (auto it : doomed) EraseInvoke(it);
}

bool Engine::IsInvoking(const Component* target, const std::string* method) const {
  if (!target) return false;
  auto slot = m_invokesByTarget.find(target->GetInstanceID());
  if (slot == m_invokesByTarget.end()) return false;
  if (!method) return true;
  for (auto it : slot->second)
    if (it->second.method == *method) return true;
  return false;
}

void Engine::RunInvokes() {
  const uint64_t seqLimit = m_invokeSeq;
  const double now = Time::timeAsDouble;
  while (!m_invokes.empty()) {
    auto it = m_invokes.begin();
    // A call made during this pass is due at `now` or later, so it sorts after
    // every older call that is due: meeting one ends the pass.
    if (it->first.first > now || it->first.second >= seqLimit) break;
    InvokeEntry& e = it->second;
    Component* t = e.target.get();
    const MethodInfo* m = t && !t->m_destroyPending && t->classInfo() ? t->classInfo()->FindMethod(e.method) : nullptr;
    if (!m) {
      EraseInvoke(it);
      continue;
    }
    if (e.period > 0.0f) {
      // Counted from the due time, not from now, so late frames cause no drift. With period 0.5, a
      // call due at 5.0 and now at 6.2, the entry keeps its number and runs again in this pass for
      // 5.5 and 6.0.
      double next = it->first.first + double(e.period);
      if (next <= now) {
        if (e.burstFrame != Time::frameCount) {
          e.burstFrame = Time::frameCount;
          e.burstCount = 0;
        }
        // At the limit the missed repeats are skipped: with next 5.5, now 10.2 and period 0.5,
        // floor(4.7 / 0.5) + 1 = 10 steps lead to 10.5, the first time after now on the same
        // rhythm.
        if (++e.burstCount >= kMaxRepeatsPerFrame) next += (std::floor((now - next) / double(e.period)) + 1.0) * e.period;
      }
      RescheduleInvoke(it, {next, it->first.second});
    } else if (e.period == 0.0f) {
      // A zero period means once per pass: the fresh number is at or above seqLimit, which stops
      // this pass from running it again.
      RescheduleInvoke(it, {now, m_invokeSeq++});
    } else {
      // A negative period marks a single call.
      EraseInvoke(it);
    }
    // Comes last because the method may cancel its own entry, so e must not be used after this
    // point. A repeat is already rescheduled, so CancelInvoke() can find it.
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
  // The entry now owns the coroutine frame; on the early returns above, the routine parameter
  // destroys it unrun.
  entry->handle = routine.Release();
  entry->handle.promise().owner = owner;
  entry->state = std::make_shared<CoroutineState>();
  entry->state->id = ++m_coroutineSeq;
  CoroutineHandle h(entry->state);
  auto& mine = owner->m_routines;
  std::erase_if(mine, [](const std::shared_ptr<CoroutineState>& s) { return s->done || s->stopped; });
  mine.push_back(entry->state);
  // The body may start further coroutines and so grow m_coroutines; the entry itself is on the
  // heap, so this pointer stays good.
  CoEntry* raw = entry.get();
  m_coroutines.push_back(std::move(entry));
  ResumeCoroutine(*raw);
  return h;
}

void Coroutine::await_suspend(Handle waiter) {
  Component* owner = waiter.promise().owner;
  // Runs the child to its first wait before the waiter's own wait is written. If the start fails,
  // the state is null, which RunCoroutines() takes as finished, so the waiter goes on in a later
  // frame.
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
  // The predicate is not tested here; RunCoroutines() calls it from a later frame on, even if it
  // would already be true.
  h.promise().wait = WaitState{WaitKind::Until, 0.0, Time::frameCount, std::move(pred), nullptr};
}
void WaitWhile::await_suspend(Coroutine::Handle h) {
  h.promise().wait = WaitState{WaitKind::While, 0.0, Time::frameCount, std::move(pred), nullptr};
}

bool Engine::ResumeCoroutine(CoEntry& e) {
  // Cleared before the resume, since the body writes its next wait during it; clearing afterwards
  // would lose that wait.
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
    // The fixed pass takes FixedUpdate waits and the frame pass takes the others, so no wait is
    // served by both.
    if (fixedPhase != (w.kind == WaitKind::FixedUpdate)) continue;
    if (!fixedPhase && Time::frameCount <= w.frame) continue;
    // The small tolerance absorbs rounding: time 2.0 meets a deadline of 2.0000000001 instead of
    // waiting one more frame.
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
        // A stopped routine releases its waiter just like a finished one.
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
  // Sets a flag and leaves destroying the frame to the sweep in RunCoroutines(), so a coroutine
  // can stop itself; it then runs on to its next wait.
  if (h.state()) h.state()->stopped = true;
}

void Engine::StopCoroutinesOf(const Component* owner) {
  if (!owner) return;
  auto& mine = const_cast<Component*>(owner)->m_routines;
  for (auto& s : mine) s->stopped = true;
  mine.clear();
}

size_t Engine::runningCoroutineCount() const {
  // Flagged entries can sit in the list until the next sweep, so they are left out of the count.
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
    // Run without the lock, so an action may call Enqueue() without deadlock; the loop then picks
    // the new action up and returns once the queue is found empty.
    for (auto& a : m_draining) a();
    // Must be empty before the next swap, or these actions would return to the queue and run
    // twice.
    m_draining.clear();
  }
}

}  // namespace ke
