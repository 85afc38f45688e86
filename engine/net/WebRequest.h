#pragma once
// One GET request on libcurl. Send() starts a worker thread; the result is
// handed to the main-thread queue, so `done` and the callback run on the main
// thread during a frame and never block one. TLS peers are verified; only
// http and https are accepted, and redirects are followed only to https.
// Connect and total time-outs and a body size cap bound every request.
//
// Lifetime: destroying the request (or Abort) stops the transfer, joins the
// worker and guarantees the callback never runs afterwards. Owners are
// components, so a discarded scene ends its requests before the engine goes.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace ke {

class WebRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };

  struct Options {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    size_t maxBodyBytes = 4u << 20;
    int maxRedirects = 5;
  };

  explicit WebRequest(std::string url);
  WebRequest(std::string url, Options options);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  static std::unique_ptr<WebRequest> Get(const std::string& url) { return std::make_unique<WebRequest>(url); }

  // Starts the transfer once; `onDone` (may be empty) runs on the main thread.
  void Send(std::function<void(WebRequest&)> onDone = {});
  void Abort();

  // Main-thread view, updated when the result is delivered.
  bool isDone() const { return m_done; }
  Result result() const { return m_result; }
  long responseCode() const { return m_code; }
  const std::string& error() const { return m_error; }
  const std::string& text() const { return m_body; }
  const std::string& url() const { return m_url; }

  // Percent-encodes everything but unreserved characters (RFC 3986).
  static std::string EscapeURL(const std::string& value);

 private:
  struct Shared;
  std::string m_url;
  Options m_options;
  std::shared_ptr<Shared> m_shared;
  bool m_sent = false;
  bool m_done = false;
  Result m_result = Result::InProgress;
  long m_code = 0;
  std::string m_error, m_body;
};

}  // namespace ke
