// libcurl on a worker thread per request. The worker owns the easy handle;
// the main thread only sees the copied result, delivered through the engine's
// main-thread queue. Aborting is a flag the transfer polls, so a stalled
// server never holds up the thread that destroys the request for longer than
// one progress tick.
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/scene/Engine.h"

namespace ke {

struct WebRequest::Shared {
  std::mutex mutex;
  std::atomic<bool> aborted{false};
  std::thread worker;
};

namespace {

struct Transfer {
  std::string body;
  size_t cap = 0;
  bool overCap = false;
  const std::atomic<bool>* aborted = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->cap) {
    t->overCap = true;
    return 0;  // stops the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->aborted->load() ? 1 : 0;
}

bool PlausibleUrl(const std::string& url) {
  auto starts = [&](const char* p) { return url.compare(0, std::char_traits<char>::length(p), p) == 0; };
  if (!starts("https://") && !starts("http://")) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

WebRequest::WebRequest(std::string url) : WebRequest(std::move(url), Options{}) {}

WebRequest::WebRequest(std::string url, Options options)
    : m_url(std::move(url)), m_options(options), m_shared(std::make_shared<Shared>()) {}

WebRequest::~WebRequest() { Abort(); }

void WebRequest::Abort() {
  if (!m_shared) return;
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->aborted = true;
  }
  if (m_shared->worker.joinable()) m_shared->worker.join();
}

void WebRequest::Send(std::function<void(WebRequest&)> onDone) {
  if (m_sent) return;
  m_sent = true;
  GlobalInit();
  std::weak_ptr<Shared> weak = m_shared;
  WebRequest* self = this;
  // Runs on the main thread; the request is alive exactly while `weak` locks
  // and the abort flag is clear (both are changed only on the main thread).
  auto deliver = [weak, self, onDone](Result r, long code, std::string error, std::string body) {
    auto shared = weak.lock();
    if (!shared || shared->aborted) return;
    self->m_done = true;
    self->m_result = r;
    self->m_code = code;
    self->m_error = std::move(error);
    self->m_body = std::move(body);
    if (onDone) onDone(*self);
  };
  const std::string url = m_url;
  const Options opt = m_options;
  m_shared->worker = std::thread([shared = m_shared.get(), url, opt, deliver] {
    Result r = Result::ConnectionError;
    long code = 0;
    std::string error;
    Transfer t;
    t.cap = opt.maxBodyBytes;
    t.aborted = &shared->aborted;
    if (!PlausibleUrl(url)) {
      error = "Refused address - only http and https without blanks";
    } else if (CURL* curl = curl_easy_init()) {
      char errbuf[CURL_ERROR_SIZE] = {};
      curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
      curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
      curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
      curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(opt.maxRedirects));
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
      curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, opt.connectTimeoutMs);
      curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, opt.totalTimeoutMs);
      curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(opt.maxBodyBytes));
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
      curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
      curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
      curl_easy_setopt(curl, CURLOPT_USERAGENT, "Kestovan");
      const CURLcode rc = curl_easy_perform(curl);
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
      if (rc != CURLE_OK) {
        if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED)
          error = "Response too large - over " + std::to_string(opt.maxBodyBytes) + " bytes";
        else
          error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        t.body.clear();
      } else if (code >= 400) {
        r = Result::ProtocolError;
        error = "HTTP/1.1 " + std::to_string(code);
      } else {
        r = Result::Success;
      }
      curl_easy_cleanup(curl);
    } else {
      error = "Web request failed - no transfer handle";
    }
    // Under the lock, so a request being destroyed either sees this delivery
    // queued (and skips it) or stops it before it is queued.
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (shared->aborted) return;
    Engine::Get().Enqueue([deliver, r, code, error, body = std::move(t.body)]() mutable {
      deliver(r, code, std::move(error), std::move(body));
    });
  });
}

std::string WebRequest::EscapeURL(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  for (unsigned char c : value) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out.push_back(char(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

}  // namespace ke
