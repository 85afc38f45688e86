#pragma once
// C++20 coroutines owned by a component, resumed by the frame loop:
//   co_await WaitForSeconds(2.5f);   game time, stops with the time scale
//   co_await WaitForSecondsRealtime(1); co_await NextFrame();
//   co_await WaitUntil([&]{ return ready; }); co_await WaitWhile(...);
//   co_await WaitForFixedUpdate();   after the next physics step
//   co_await StartCoroutine(Other()); or co_await Other();  wait for another
// A coroutine runs synchronously up to its first wait when started; every
// wait lasts at least until the next frame's coroutine pass.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace ke {

class Component;

enum class WaitKind { None, NextFrame, Seconds, Realtime, Until, While, FixedUpdate, Routine };

struct CoroutineState {
  bool done = false;
  bool stopped = false;
  uint64_t id = 0;
};

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0.0;
  int frame = 0;  // frame the wait was made on (NextFrame)
  std::function<bool()> pred;
  std::shared_ptr<CoroutineState> other;
};

class Coroutine {
 public:
  struct promise_type {
    WaitState wait;
    Component* owner = nullptr;
    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : m_h(h) {}
  Coroutine(Coroutine&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (m_h) m_h.destroy();
      m_h = std::exchange(o.m_h, {});
    }
    return *this;
  }
  ~Coroutine() {
    if (m_h) m_h.destroy();
  }
  Handle Release() { return std::exchange(m_h, {}); }
  bool valid() const { return bool(m_h); }

  // Awaiting a coroutine object starts it under the same owner and waits for it.
  bool await_ready() const noexcept { return !m_h; }
  void await_suspend(Handle waiter);
  void await_resume() const noexcept {}

 private:
  Handle m_h;
};

// Returned by StartCoroutine; used to stop it or to wait for it.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit CoroutineHandle(std::shared_ptr<CoroutineState> s) : m_state(std::move(s)) {}
  bool running() const { return m_state && !m_state->done && !m_state->stopped; }
  const std::shared_ptr<CoroutineState>& state() const { return m_state; }
  explicit operator bool() const { return bool(m_state); }

  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Coroutine::Handle waiter) const;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<CoroutineState> m_state;
};

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h);
  void await_resume() const noexcept {}
};

struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace ke
