#pragma once
// A static multicast event of the publisher services. Handlers are added with
// a token and removed with it; raising calls the handlers present when the
// raise begins, so a handler may remove itself while it runs.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace kv {

template <class... Args>
class ServiceEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler h) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int token = ++m_next;
    m_handlers.emplace_back(token, std::move(h));
    return token;
  }
  void Remove(int token) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it)
      if (it->first == token) {
        m_handlers.erase(it);
        return;
      }
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers.clear();
  }
  size_t Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handlers.size();
  }
  void Raise(Args... args) {
    std::vector<std::pair<int, Handler>> snapshot;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      snapshot = m_handlers;
    }
    for (auto& [token, h] : snapshot)
      if (h) h(args...);
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::pair<int, Handler>> m_handlers;
  int m_next = 0;
};

}  // namespace kv
