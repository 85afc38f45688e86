// WebRequest against a loopback server: results arrive on the main thread
// during a frame, HTTP errors, time-outs, an absent server, the body cap,
// redirects away from https, refused addresses and requests dropped in flight.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/net/WebRequest.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;
using ke::WebRequest;

// Runs a local server with one route per behaviour under test. The handlers run on the server's
// side while the test body steps frames, and some of them use the fixture through this, so the
// server is stopped before the rest is torn down.
class WebRequestTest : public kt::EngineTest {
 public:
  void SetUp() override {
    kt::EngineTest::SetUp();
    server.server.Get("/ok",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
    server.server.Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server.server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      // Far longer than the time limits in the tests, so a request that ends early did so on its
      // own account.
      server.Stall(5s);
      res.set_content("late", "text/plain");
    });
    server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "text/plain");
    });
    // Answers with a redirect to the plain http address of /ok.
    server.server.Get("/to-http",
                      [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/ok")); });
    server.Start();
  }
  void TearDown() override {
    server.Stop();
    kt::EngineTest::TearDown();
  }
  // Steps frames until the request is done or the limit runs out, and returns whether it finished.
  // Stepping is essential: results are handed over during a frame, so merely waiting would never
  // complete the request.
  bool Finish(WebRequest& r, std::chrono::milliseconds limit = 5000ms) {
    return kt::PumpUntil([this] { Step(1); }, [&] { return r.isDone(); }, limit);
  }
  kt::LoopbackServer server;
};

TEST_F(WebRequestTest, OutcomesByServerAnswer) {
  // A null body means the text is not compared, as with the server's own 404 page. HTTP error
  // codes give ProtocolError, whereas the refused redirect counts as a ConnectionError but still
  // reports its 302.
  struct Case {
    const char* path;
    WebRequest::Result result;
    long code;
    const char* body;
  } cases[] = {
      {"/ok", WebRequest::Result::Success, 200, "pong"},
      {"/fail", WebRequest::Result::ProtocolError, 500, ""},
      {"/missing", WebRequest::Result::ProtocolError, 404, nullptr},
      {"/to-http", WebRequest::Result::ConnectionError, 302, nullptr},  // redirect only to https
  };
  for (const Case& c : cases) {
    WebRequest r(server.Url(c.path));
    int calls = 0;
    r.Send([&](WebRequest& done) {
      ++calls;
      // The callback receives the request object itself, not a copy.
      EXPECT_EQ(&done, &r);
    });
    ASSERT_TRUE(Finish(r)) << c.path;
    EXPECT_EQ(calls, 1) << c.path;
    EXPECT_EQ(r.result(), c.result) << c.path;
    EXPECT_EQ(r.responseCode(), c.code) << c.path;
    if (c.body) {
      EXPECT_EQ(r.text(), c.body) << c.path;
    }
    // There is an error text exactly when the result is not Success.
    EXPECT_EQ(r.error().empty(), c.result == WebRequest::Result::Success) << c.path << ": " << r.error();
  }
  // The plain-http redirect target was fetched only by the first case.
  int okFetches = 0;
  // Adds 1 for each recorded path equal to /ok. A followed redirect would raise the total to 2.
  for (const std::string& seen : server.Seen()) okFetches += seen == "/ok";
  EXPECT_EQ(okFetches, 1);
}

TEST_F(WebRequestTest, ResultWaitsForAFrame) {
  WebRequest r(server.Url("/ok"));
  bool called = false;
  r.Send([&](WebRequest&) { called = true; });
  // No frame is stepped during the sleep, so even a finished transfer has to remain InProgress.
  std::this_thread::sleep_for(200ms);  // the transfer is long finished
  EXPECT_FALSE(called);
  EXPECT_FALSE(r.isDone());
  EXPECT_EQ(r.result(), WebRequest::Result::InProgress);
  Step(1);
  EXPECT_TRUE(called);
}

TEST_F(WebRequestTest, StalledServerTimesOut) {
  WebRequest::Options o;
  // 300 ms against a stall of 5 s. Ending within 2 s shows that the time-out, not the late answer,
  // finished the request.
  o.totalTimeoutMs = 300;
  WebRequest r(server.Url("/stall"), o);
  const auto start = std::chrono::steady_clock::now();
  r.Send();
  ASSERT_TRUE(Finish(r, 3000ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(r.result(), WebRequest::Result::ConnectionError);
  EXPECT_FALSE(r.error().empty());
}

TEST_F(WebRequestTest, AbsentServerIsAConnectionError) {
  // A port that was free a moment ago and has nobody listening.
  int port = -1;
  {
    // Port 0, left by the zeroed address, lets the system choose a free port. getsockname reads
    // the choice back, and closing the socket leaves nobody listening on it.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
    port = ntohs(a.sin_port);
    close(fd);
  }
  WebRequest r("http://127.0.0.1:" + std::to_string(port) + "/ok");
  r.Send();
  ASSERT_TRUE(Finish(r));
  EXPECT_EQ(r.result(), WebRequest::Result::ConnectionError);
  // No HTTP answer arrived, so there is no status code.
  EXPECT_EQ(r.responseCode(), 0);
}

TEST_F(WebRequestTest, BodyOverTheCapIsDropped) {
  WebRequest::Options o;
  // The route sends 5000 bytes. Going over the cap fails the whole request, and the part already
  // received is not exposed.
  o.maxBodyBytes = 1000;
  WebRequest r(server.Url("/big"), o);
  r.Send();
  ASSERT_TRUE(Finish(r));
  EXPECT_EQ(r.result(), WebRequest::Result::ConnectionError);
  EXPECT_TRUE(r.text().empty());
  EXPECT_NE(r.error().find("too large"), std::string::npos) << r.error();
}

TEST_F(WebRequestTest, OnlyWebAddressesAreFetched) {
  // Other schemes, an empty address and one containing a space end as connection errors. They
  // still complete through a frame like any other request, so callers need no separate path for
  // them.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "", "http://127.0.0.1/a b",
                          "javascript:alert(1)"}) {
    WebRequest r(url);
    r.Send();
    ASSERT_TRUE(Finish(r)) << url;
    EXPECT_EQ(r.result(), WebRequest::Result::ConnectionError) << url;
    EXPECT_TRUE(r.text().empty()) << url;
  }
}

TEST_F(WebRequestTest, RequestDroppedInFlightNeverCallsBack) {
  bool called = false;
  const auto start = std::chrono::steady_clock::now();
  {
    WebRequest r(server.Url("/stall"));
    r.Send([&](WebRequest&) { called = true; });
    // Gives the request time to reach the stalled handler before it is destroyed.
    std::this_thread::sleep_for(50ms);
  }  // destroyed while the server holds the answer
  // Destroying the request must not wait for the 5 s stall.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  // Lets the held handler finish, then steps frames so that a late callback would have its chance
  // to run.
  server.Release();
  Step(3);
  EXPECT_FALSE(called);

  // Also when the answer is already waiting in the main-thread queue.
  {
    WebRequest r(server.Url("/ok"));
    r.Send([&](WebRequest&) { called = true; });
    // Time for the answer to arrive. Without a Step it cannot be delivered before the request is
    // destroyed.
    std::this_thread::sleep_for(200ms);
  }
  Step(2);
  EXPECT_FALSE(called);
}

// A loopback https server whose certificate nobody vouches for.
TEST_F(WebRequestTest, UnverifiedCertificateIsRefused) {
  // Builds a throwaway certificate, valid for one hour from now. Subject and issuer are the same
  // name and it is signed with its own key, so no certificate authority stands behind it.
  EVP_PKEY* key = EVP_RSA_gen(2048);
  ASSERT_TRUE(key);
  X509* cert = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  // X509_sign returns the signature size, or 0 on failure.
  ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);

  httplib::SSLServer tls(cert, key);
  // The server's TLS context holds its own references, so the local ones can be released.
  X509_free(cert);
  EVP_PKEY_free(key);
  ASSERT_TRUE(tls.is_valid());
  bool served = false;
  tls.Get("/ok", [&](const httplib::Request&, httplib::Response& res) {
    served = true;
    res.set_content("secret", "text/plain");
  });
  // Binding comes first so that the port is known. Listening blocks, so it gets its own thread,
  // and the loop below waits until the server is running.
  const int port = tls.bind_to_any_port("127.0.0.1");
  std::thread t([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(1ms);

  WebRequest r("https://127.0.0.1:" + std::to_string(port) + "/ok");
  r.Send();
  // The outcome is kept until the server is stopped and the thread joined. A failed ASSERT returns
  // at once, and destroying a thread that is still joinable would terminate the whole test
  // program.
  const bool done = Finish(r);
  tls.stop();
  t.join();
  ASSERT_TRUE(done);
  EXPECT_EQ(r.result(), WebRequest::Result::ConnectionError);
  EXPECT_TRUE(r.text().empty());
  // The handler never ran, so the connection was given up before the request was answered. The
  // flag is read after the join, when the server thread can no longer write it.
  EXPECT_FALSE(served);
}

// Escaping works byte by byte with upper-case hex digits, so the two UTF-8 bytes of é become
// %C3%A9. A space becomes %20 rather than a plus sign, and an escaped & or = cannot start another
// query parameter.
TEST(WebRequestEscape, KeepsOnlyUnreservedCharacters) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"kestovan", "kestovan"},
      {"a-b_c.d~e", "a-b_c.d~e"},
      {"x&do=new", "x%26do%3Dnew"},
      {"a b/c?d#e", "a%20b%2Fc%3Fd%23e"},
      {"\r\n", "%0D%0A"},
      {"é", "%C3%A9"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WebRequest::EscapeURL(c.in), c.out) << c.in;
}

}  // namespace
