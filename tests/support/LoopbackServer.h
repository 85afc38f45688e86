#pragma once
// An HTTP server on 127.0.0.1 for network tests, on a port of its own, with a
// recorded list of the request targets it saw. Handlers that stall wait on
// `Release()` (or their own bound), so stopping never waits for long.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kt {

class LoopbackServer {
 public:
  LoopbackServer() {
    server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_seen.push_back(req.target);
    });
    port = server.bind_to_any_port("127.0.0.1");
  }
  ~LoopbackServer() { Stop(); }

  void Start() {
    m_thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    Release();
    server.stop();
    if (m_thread.joinable()) m_thread.join();
  }
  // Holds a handler until released or `limit` has passed.
  void Stall(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cv.wait_for(lock, limit, [this] { return m_released; });
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_released = true;
    }
    m_cv.notify_all();
  }
  // Request targets (path and query, as sent) in order of completion.
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seen;
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  httplib::Server server;
  int port = -1;

 private:
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_released = false;
  std::vector<std::string> m_seen;
};

// Steps frames (with a short real pause each, for worker threads) until
// `done` holds or `limit` of real time has passed; returns `done()`.
template <class Step, class Pred>
bool PumpUntil(Step step, Pred done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

}  // namespace kt
