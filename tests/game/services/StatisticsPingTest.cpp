// The launch ping against a loopback server (never an outside host) and the
// first launch's three timed notifications.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/services/VornikPlugin.h"
#include "engine/storage/Prefs.h"
#include "game/services/STATZR_Manager.h"
#include "game/services/ServiceRegistration.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ServicesFixture.h"

namespace {

using namespace std::chrono_literals;
using ke::VornikPlugin;
using kv::STATZR_Manager;

class StatisticsPingTest : public kt::GameTest {
 public:
  // The route is registered before the server starts, so no request can arrive without a handler.
  void SetUp() override {
    kt::GameTest::SetUp();
    // The prefix keeps the severity in the stored text, so a search for "I STATZR_Manager" also
    // checks that the line was not logged as an error.
    ke::Log::SetSink(
        [this](bool isError, const std::string& line) { lines.push_back((isError ? "E " : "I ") + line); });
    server.server.Get("/heli/version.php", [this](const httplib::Request& req, httplib::Response& res) {
      // The first-launch mark is on disk before the ping leaves.
      savedMarkAtPing = ke::Prefs::GetInt(STATZR_Manager::PREF_FIRST_LAUNCH);
      // Both switches are read on each request, so a test can change the server's behaviour
      // between launches without registering the route again.
      if (answer500) res.status = 500;
      if (stall) server.Stall(3s);
      res.set_content("ok", "text/plain");
      (void)req;
    });
    server.Start();
  }
  // The server stops first because its handler uses this fixture's fields. The log sink captures
  // the fixture too, so it is removed before the base class tears down.
  void TearDown() override {
    server.Stop();
    ke::Log::SetSink(nullptr);
    kt::GameTest::TearDown();
  }
  // Built as scene data is: fields set before the manager wakes.
  STATZR_Manager* Launch(const std::string& address, bool debug = true, const std::string& gameId = "kestovan") {
    auto& engine = ke::Engine::Get();
    engine.BeginBuild();
    auto* go = Make("ThirdParty");
    auto* m = go->AddComponent<STATZR_Manager>();
    m->statsAddress = address;
    m->isDebug = debug;
    m->GameId = gameId;
    // The 400 ms limit is far below the 3 s stall, so a stalled ping ends by its own time-out and
    // well inside the wait in PingDone.
    m->requestOptions.totalTimeoutMs = 400;
    engine.EndBuild();
    engine.ActivateTree(go);
    return m;
  }
  // Runs frames until the manager has a request and that request has finished, for at most 3 s. It
  // returns false if no request is ever made, so it does not suit launches that are meant to send
  // nothing.
  bool PingDone(STATZR_Manager* m) {
    const bool done =
        kt::PumpUntil([this] { Step(1); }, [&] { return m->request() && m->request()->isDone(); }, 3000ms);
    Step(1);  // the ping's sequence reads the result on its next frame
    return done;
  }
  // Counts the lines that contain the text anywhere, so a line holding it twice still counts once.
  int Logged(const std::string& part) {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  // Shortens each call to the first four letters of its method and the id in argument 2, so
  // SendNotification for id 1 becomes "Send1". Other bridge calls are left out, and the order of
  // the calls is kept.
  std::vector<std::string> NotificationCalls() {
    std::vector<std::string> out;
    for (auto& c : VornikPlugin::Calls())
      if (c.method == "SendNotification" || c.method == "CancelNotification")
        out.push_back(c.method.substr(0, 4) + std::to_string(std::get<int32_t>(c.args[2])));
    return out;
  }
  kt::OwnDataFolder dataFolder;
  kt::LoopbackServer server;
  std::vector<std::string> lines;
  bool answer500 = false, stall = false;
  // Stays at -1 until a ping reaches the handler, which tells "never asked" from a saved 0.
  int savedMarkAtPing = -1;
};

TEST_F(StatisticsPingTest, FirstLaunchCountsAsNewAndSchedulesThreeNotifications) {
  // The clock is fixed before the launch so that the due times below can be compared exactly.
  ke::Clock::SetNowForTests(1'800'000'000.0);
  STATZR_Manager* m = Launch(server.Url("/"));
  EXPECT_EQ(STATZR_Manager::instance.get(), m);
  ASSERT_TRUE(PingDone(m));
  EXPECT_EQ(server.Seen(), (std::vector<std::string>{"/heli/version.php?do=new&type=kestovan"}));
  EXPECT_EQ(savedMarkAtPing, 1);
  EXPECT_EQ(Logged("I STATZR_Manager OK - NewPlayer : True"), 1);

  // All three ids are cancelled before the first one is sent, so the order matters here as well as
  // the set.
  EXPECT_EQ(NotificationCalls(), (std::vector<std::string>{"Canc1", "Canc2", "Canc3", "Send1", "Send2", "Send3"}));
  const auto pending = VornikPlugin::PendingNotifications();
  ASSERT_EQ(pending.size(), 3u);
  // The delays are 1, 6 and 12 days in seconds. The first is therefore due at 1,800,000,000 +
  // 86,400 = 1,800,086,400.
  const double after[] = {86400, 518400, 1036800};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pending[i].id, i + 1);
    EXPECT_EQ(pending[i].channelId, "timed_vehicle_unlocks");
    EXPECT_EQ(pending[i].title, "New Kestovan Vehicle!");
    EXPECT_EQ(pending[i].body, "A new fantastic vehicle is available!");
    EXPECT_EQ(pending[i].smallIcon, "notification_icon_small");
    EXPECT_EQ(pending[i].largeIcon, "");
    EXPECT_TRUE(pending[i].dismissAfterTapped);
    EXPECT_DOUBLE_EQ(pending[i].dueUnixSeconds, 1'800'000'000.0 + after[i]);
  }
  // The group and channel come first, every run.
  const auto& calls = VornikPlugin::Calls();
  // Guards the two index reads that follow.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "CreateNotificationGroup");
  EXPECT_EQ(std::get<std::string>(calls[0].args[1]), "new_vehicles");
  EXPECT_EQ(calls[1].method, "CreateNotificationChannel");
  EXPECT_EQ(std::get<std::string>(calls[1].args[4]), "Sends a notification when a new vehicle has unlocked!");
}

TEST_F(StatisticsPingTest, LaterLaunchOnlyVisits) {
  // Setting the mark before the launch is what makes this a later run: the ping then says "visit"
  // instead of "new", and no notification is sent or cancelled.
  ke::Prefs::SetInt(STATZR_Manager::PREF_FIRST_LAUNCH, 1);
  STATZR_Manager* m = Launch(server.Url("/"));
  ASSERT_TRUE(PingDone(m));
  EXPECT_EQ(server.Seen(), (std::vector<std::string>{"/heli/version.php?do=visit&type=kestovan"}));
  EXPECT_TRUE(NotificationCalls().empty());
  EXPECT_EQ(Logged("OK - NewPlayer : False"), 1);
}

TEST_F(StatisticsPingTest, HostileGameIdIsEscaped) {
  // Every character that could end the value or the request line must arrive as a percent code: &
  // as %26, = as %3D, # as %23, and the line break as %0D%0A. The é becomes two codes, one for
  // each UTF-8 byte. The "do=new" inside the id thus stays part of the type value.
  STATZR_Manager* m = Launch(server.Url("/"), true, "x&do=new #\r\n/../é");
  ASSERT_TRUE(PingDone(m));
  EXPECT_EQ(server.Seen(),
            (std::vector<std::string>{"/heli/version.php?do=new&type=x%26do%3Dnew%20%23%0D%0A%2F..%2F%C3%A9"}));
}

TEST_F(StatisticsPingTest, FailedPingIsReportedOnlyWithDebugAndDropped) {
  struct Case {
    const char* name;
    bool answer500, stall, absent, debug;
  } cases[] = {
      {"stalls past the time-out", false, true, false, true},  // first: the server is released after it
      {"server error", true, false, false, true},
      {"no server", false, false, true, true},
      {"server error, debug off", true, false, false, false},
  };
  for (const Case& c : cases) {
    // Each case needs a new manager, so the services and the scene of the previous case are
    // cleared first, and the log lines with them.
    kv::ResetServicesForTests();
    ke::Engine::Reset();
    lines.clear();
    answer500 = c.answer500;
    stall = c.stall;
    const std::string address = c.absent ? "http://127.0.0.1:1/" : server.Url("/");
    const auto start = std::chrono::steady_clock::now();
    STATZR_Manager* m = Launch(address, c.debug);
    // The request already exists when Launch returns but has not finished, so the ping runs beside
    // the frames and does not block them.
    EXPECT_TRUE(m->request() && !m->request()->isDone()) << c.name << ": the frame is not held up";
    ASSERT_TRUE(PingDone(m)) << c.name;
    // The bound is shorter than the 3 s stall, so the first case passes only if the client gives
    // up by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << c.name;
    EXPECT_NE(m->request()->result(), ke::WebRequest::Result::Success) << c.name;
    // A failure is an ordinary "I" line, written once with debug on and not at all with it off.
    // The next two checks rule out any further line from the manager and any error line.
    EXPECT_EQ(Logged("I STATZR_Manager Error : "), c.debug ? 1 : 0) << c.name;
    EXPECT_EQ(Logged("STATZR_Manager"), c.debug ? 1 : 0) << c.name;
    EXPECT_EQ(Logged("E "), 0) << c.name;
    Step(5);  // not retried
    EXPECT_EQ(Logged("STATZR_Manager"), c.debug ? 1 : 0) << c.name;
    server.Release();
  }
}

TEST_F(StatisticsPingTest, OnlyPlainWebAddressesArePinged) {
  // Refused in turn: an empty address, another scheme, plain http to an outside host, an address
  // that already has a query, one with a space, and one without the closing slash. Plain http is
  // accepted for the loopback host, which the other tests rely on.
  for (const char* address : {"", "ftp://stats/", "http://stats.example/", "https://stats.example/?x=", "https://a b/",
                              "https://stats.example"}) {
    kv::ResetServicesForTests();
    ke::Engine::Reset();
    STATZR_Manager* m = Launch(address);
    // A refused address gives an empty URL, and then no request object is created at all, so
    // PingDone cannot be used here.
    EXPECT_EQ(m->StatUrl(true), "") << address;
    EXPECT_EQ(m->request(), nullptr) << address;
  }
  EXPECT_TRUE(server.Seen().empty());
}

}  // namespace
