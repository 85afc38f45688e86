// Analytics start-up, the queue of early calls and the events themselves:
// name clean-up, reserved names, device statuses, the saved user id and the
// log file a tester reads.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsService.h"
#include "engine/storage/Prefs.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/ServiceRegistration.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ServicesFixture.h"

namespace {

using ke::AnalyticsService;
using kv::FirebaseAnalyticsManager;
using kv::FirebaseManager;
using Status = ke::AnalyticsService::DependencyStatus;

class AnalyticsTest : public kt::GameTest {
 public:
  // Names of the events that reached the service, in order.
  static std::vector<std::string> EventNames() {
    // Records also holds user ids, properties and crash entries; filtering by kind keeps those out
    // of the counts and orders that tests compare.
    std::vector<std::string> names;
    for (auto& r : AnalyticsService::Records())
      if (r.kind == "event") names.push_back(r.name);
    return names;
  }
  static std::vector<nlohmann::json> FileLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    // Exceptions are switched off in the parser, so a broken line comes back as a discarded value
    // that the test can check instead of ending the read.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
  }
  kt::OwnDataFolder dataFolder;
};

TEST_F(AnalyticsTest, CleanUpByKindOfText) {
  // Four bytes in UTF-8 but two units of the length limit. After 38 letters it just fills the 40
  // allowed; after 39 it would need 41 and is left out whole. Counting bytes would wrongly refuse
  // the first case as well.
  const std::string smile = "\xF0\x9F\x98\x80";  // two 16-bit units
  struct Case {
    std::string in;
    FirebaseAnalyticsManager::FormatType type;
    std::string out;
  } cases[] = {
      {"Main Menu", FirebaseAnalyticsManager::EventName, "main_menu"},
      {"Freeflight crash", FirebaseAnalyticsManager::EventParameterName, "freeflight_crash"},
      {"Race.Score (Lap)", FirebaseAnalyticsManager::EventParameterValue, "race.score__lap_"},
      {"Race.Score (Lap)", FirebaseAnalyticsManager::UserPropertyName, "race_score__lap_"},
      {"Race.Score (Lap)", FirebaseAnalyticsManager::UserPropertyValue, "race.score__lap_"},
      {std::string(50, 'a'), FirebaseAnalyticsManager::EventName, std::string(40, 'a')},
      {std::string(30, 'b'), FirebaseAnalyticsManager::UserPropertyValue, std::string(30, 'b')},
      {std::string(40, 'b'), FirebaseAnalyticsManager::UserPropertyValue, std::string(36, 'b')},
      {std::string(120, 'c'), FirebaseAnalyticsManager::EventParameterValue, std::string(100, 'c')},
      {std::string(30, 'd'), FirebaseAnalyticsManager::UserPropertyName, std::string(24, 'd')},
      {std::string(30, 'e'), FirebaseAnalyticsManager::FormatType(9), std::string(24, 'e')},
      {"", FirebaseAnalyticsManager::EventName, ""},
      {"MissionPhone 12", FirebaseAnalyticsManager::EventParameterName, "missionphone_12"},
      {"\xC3\x89T\xC3\x89", FirebaseAnalyticsManager::EventName, "\xC3\xA9t\xC3\xA9"},  // ÉTÉ
      // A character that would not fit whole is dropped, never split.
      {std::string(39, 'f') + smile, FirebaseAnalyticsManager::EventName, std::string(39, 'f')},
      {std::string(38, 'f') + smile, FirebaseAnalyticsManager::EventName, std::string(38, 'f') + smile},
  };
  // Each cleaned text goes through a second time and must not change, so a name that is already
  // clean can pass through the function again without harm.
  for (const Case& c : cases) {
    const std::string once = FirebaseAnalyticsManager::FixFormatting(c.in, c.type);
    EXPECT_EQ(once, c.out) << c.in;
    EXPECT_EQ(FirebaseAnalyticsManager::FixFormatting(once, c.type), once) << "not idempotent: " << c.in;
  }
}

TEST_F(AnalyticsTest, EarlyCallsWaitInOrderAndFollowAppOpen) {
  // Before any manager exists.
  FirebaseAnalyticsManager::LogEvent("Won", "Mission 7", 12.5f);
  // Calls with an empty label or screen name leave no record and no error, so they are missing
  // from the eight records counted below.
  FirebaseAnalyticsManager::LogEvent("Won", "", 3);  // empty label: dropped before queueing
  FirebaseAnalyticsManager::LogScreen("Freeflight");
  FirebaseAnalyticsManager::LogScreen("");
  FirebaseAnalyticsManager::SetUserProperty("App Store", "Google.Play");
  FirebaseAnalyticsManager::LogError("feed failed");
  EXPECT_TRUE(AnalyticsService::Records().empty());

  FirebaseManager* manager = kt::StartAnalytics();
  ASSERT_NE(manager, nullptr);
  const auto records = AnalyticsService::Records();
  // Three records come from the start itself: user id, crash user id and app_open. The five
  // waiting calls that remain add five more: event, screen and property give one each, and
  // LogError gives two, a crash key and a crash log.
  ASSERT_EQ(records.size(), 8u);
  EXPECT_EQ(records[0].kind, "user_id");
  EXPECT_EQ(std::get<std::string>(records[0].parameters[0].value), manager->persistantUserId);
  EXPECT_EQ(records[1].kind, "crash_user_id");
  EXPECT_EQ(records[2].name, "app_open");
  EXPECT_EQ(records[3].name, "won");
  ASSERT_EQ(records[3].parameters.size(), 1u);
  // The label becomes the parameter's name after clean-up, "Mission 7" to mission_7, and the
  // number its value, stored as a double.
  EXPECT_EQ(records[3].parameters[0].name, "mission_7");
  EXPECT_DOUBLE_EQ(std::get<double>(records[3].parameters[0].value), 12.5);
  EXPECT_EQ(records[4].name, "screen_view");
  EXPECT_EQ(std::get<std::string>(records[4].parameters[0].value), "freeflight");
  EXPECT_EQ(records[5].kind, "user_property");
  EXPECT_EQ(records[5].name, "app_store");
  EXPECT_EQ(std::get<std::string>(records[5].parameters[0].value), "google.play");
  EXPECT_EQ(records[6].kind, "crash_key");
  EXPECT_EQ(records[7].kind, "crash_log");

  // Once ready, calls go at once, and each early call was sent only once.
  FirebaseAnalyticsManager::LogEvent("Failed", "Freeflight crash", 3.0f);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"app_open", "won", "screen_view", "failed"}));
  // A few more frames would show a queue that was not emptied, as its calls would then be sent
  // again.
  Step(3);
  EXPECT_EQ(EventNames().size(), 4u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AnalyticsTest, CallsFromAnotherThreadAcrossTheDrainAllArrive) {
  // The caller keeps calling from before the manager exists until after the
  // queue was drained, so its calls straddle readiness, the raise and the drain.
  std::atomic<bool> stop{false};
  std::atomic<int> made{0};
  // The service keeps only its newest records: the caller stays well under
  // that count however slow the machine, and paces itself to span the start.
  const int most = int(ke::AnalyticsService::kMaxRecords) - 100;
  std::thread caller([&] {
    while (!stop && made < most) {
      // The running count is the event's number. It is raised only after the call returns and by
      // this thread alone, so the numbers run from 0 without gaps or repeats.
      FirebaseAnalyticsManager::LogEvent("tick", "n", made.load());
      ++made;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  while (made < 20) std::this_thread::yield();
  // At least 20 calls have been made by now, so the queue is not empty when the manager starts,
  // and the caller goes on during the start.
  ASSERT_NE(kt::StartAnalytics(), nullptr);
  Step(2);
  stop = true;
  // The total is read after the join, when no further call can be made; the frames that follow let
  // any call still waiting in the queue reach the service.
  caller.join();
  Step(2);
  // Each call exactly once. Calls made after readiness was set go straight
  // to the service, ahead of the queue, so order across that moment is not kept.
  const int total = made;
  // One counter per call number: 0 at the end means a call was lost, 2 that it was sent both
  // directly and from the queue.
  std::vector<int> count(size_t(total), 0);
  for (auto& r : kt::SentEvents("tick")) {
    const int64_t i = std::get<int64_t>(r.parameters[0].value);
    // The range is checked before the number is used as an index, so a wrong value fails the test
    // instead of writing outside the vector.
    ASSERT_TRUE(i >= 0 && i < total);
    ++count[size_t(i)];
  }
  for (int i = 0; i < total; ++i) EXPECT_EQ(count[size_t(i)], 1) << i;

  // A caller that saw "not ready" just before the drain ended still gets its
  // call through, on the next frame.
  bool ran = false;
  // Even with the service ready, a call added here is not run on the spot; it waits for the next
  // frame, as the two checks around Step show.
  FirebaseManager::AddToInitialiseQueue([&] { ran = true; });
  EXPECT_FALSE(ran);
  Step(1);
  EXPECT_TRUE(ran);
}

TEST_F(AnalyticsTest, AFailingQueuedCallDoesNotStopTheOthers) {
  FirebaseAnalyticsManager::LogEvent("first");
  // The exception must be caught around the single call: "second" is still sent, and the message
  // arrives as exactly one error.
  FirebaseManager::AddToInitialiseQueue([] { throw std::runtime_error("broken call"); });
  FirebaseAnalyticsManager::LogEvent("second");
  ASSERT_NE(kt::StartAnalytics(), nullptr);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"app_open", "first", "second"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken call"), std::string::npos);
  errors.clear();
}

TEST_F(AnalyticsTest, ReservedNamesAreRefusedOnlyWithTheDebugSwitch) {
  FirebaseManager* manager = kt::StartAnalytics();
  ASSERT_NE(manager, nullptr);
  // Names are compared after clean-up, so "User Engagement" and "APP_UPDATE" are caught in any
  // spelling. The whole name has to match: "errors" passes although "error" is reserved.
  struct Case {
    bool debug;
    std::string name;
    bool sent;
  } cases[] = {
      {true, "User Engagement", false}, {false, "User Engagement", true}, {true, "Error", false},
      {true, "first_open", false},      {true, "Session Start", false},   {true, "errors", true},
      {true, "APP_UPDATE", false},      {false, "os_update", true},
  };
  for (const Case& c : cases) {
    manager->debugMode = c.debug;
    errors.clear();
    const size_t before = EventNames().size();
    FirebaseAnalyticsManager::LogEvent(c.name);
    EXPECT_EQ(EventNames().size(), before + (c.sent ? 1 : 0)) << c.name;
    EXPECT_EQ(errors.size(), c.sent ? 0u : 1u) << c.name;
    if (!c.sent && !errors.empty()) {
      // The message quotes the cleaned name, so the expected text is built with the same clean-up
      // instead of from the raw input.
      const std::string cleaned = FirebaseAnalyticsManager::FixFormatting(c.name, FirebaseAnalyticsManager::EventName);
      EXPECT_EQ(errors[0], cleaned + " is reserved for internal use and cannot be used as an event name!");
    }
  }
  // Screens are never refused; properties are.
  manager->debugMode = true;
  // A screen name travels as a parameter of screen_view and not as an event name, so a reserved
  // word does no harm there.
  FirebaseAnalyticsManager::LogScreen("User Engagement");
  EXPECT_EQ(EventNames().back(), "screen_view");
  const size_t records = AnalyticsService::Records().size();
  FirebaseAnalyticsManager::SetUserProperty("Error", "x");
  EXPECT_EQ(AnalyticsService::Records().size(), records);
  errors.clear();
}

// Two texts without a value are reported as an error each time, once before the start and once
// after, and nothing is sent in either state.
TEST_F(AnalyticsTest, TwoTextFormNeverSends) {
  FirebaseAnalyticsManager::LogEvent("developer_button", "prompt_triggered");
  ASSERT_NE(kt::StartAnalytics(), nullptr);
  FirebaseAnalyticsManager::LogEvent("developer_button", "incorrect_password");
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"app_open"}));
  EXPECT_EQ(errors.size(), 2u);
  errors.clear();
}

TEST_F(AnalyticsTest, DeviceWithoutTheServiceQueuesForever) {
  struct Case {
    // Left empty, the check gives no answer at all, which differs from answering with an error:
    // neither callback may run then.
    std::optional<Status> status;
    bool failsToStart;
    const char* line;  // expected in the error, empty: none
  } cases[] = {
      {Status::UnavailableDisabled, false, "Google Play Services is disabled!"},
      {Status::UnavailableInvalid, false, "Invalid Google Play Services setup!"},
      {Status::UnavailableMissing, false, "Google Play Services not installed!"},
      {Status::UnavailablePermission, false, "Google Play Services permission error!"},
      {Status::UnavailableUpdateRequired, false, "Google Play Services update required!"},
      {Status::UnavailableUpdating, false, "Google Play Services is currently updating!"},
      {Status::UnavailableOther, false, "Unknown Google Play Services error!"},
      {Status::Available, true, "failed to start"},
      {std::nullopt, false, ""},  // the check never answers
  };
  for (const Case& c : cases) {
    // Callbacks, queue and ready state are shared by the whole process, so both services and
    // engine are reset for each case, and the script is set before the manager is added.
    kv::ResetServicesForTests();
    ke::Engine::Reset();
    errors.clear();
    AnalyticsService::Script script;
    script.status = c.status;
    script.checkFailsToStart = c.failsToStart;
    AnalyticsService::SetScript(script);
    // The two callbacks tell success from completion. A failed check raises only `done`, once;
    // `ready` stays 0 in every case here.
    int ready = 0, done = 0;
    FirebaseManager::OnFirebaseInitialised.Add([&] { ++ready; });
    FirebaseManager::OnFirebaseInitialisationDone.Add([&] { ++done; });
    Make("Services")->AddComponent<FirebaseManager>();
    // Cases with an answer get up to 3 seconds and stop as soon as it arrives. The silent case
    // uses up its whole wait, so that is kept to 100 ms.
    kt::PumpUntil([this] { Step(1); }, [&] { return done > 0; }, std::chrono::milliseconds(c.line[0] ? 3000 : 100));
    // The call is accepted without an error but stays in the queue; the frames that follow must
    // not let it out.
    FirebaseAnalyticsManager::LogEvent("later");
    Step(5);
    EXPECT_EQ(ready, 0) << c.line;
    EXPECT_EQ(done, c.line[0] ? 1 : 0) << c.line;
    EXPECT_FALSE(FirebaseManager::IsInitialised()) << c.line;
    EXPECT_TRUE(AnalyticsService::Records().empty()) << c.line;
    if (c.line[0]) {
      ASSERT_EQ(errors.size(), 1u) << c.line;
      EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
    } else {
      EXPECT_TRUE(errors.empty());
    }
    errors.clear();
  }
}

TEST_F(AnalyticsTest, UserIdIsMadeOnceAndSavedAtOnce) {
  auto* first = Make("Services")->AddComponent<FirebaseManager>();
  EXPECT_TRUE(first->isFirstSession);
  EXPECT_TRUE(FirebaseManager::IsGuidText(first->persistantUserId)) << first->persistantUserId;
  const std::string id = first->persistantUserId;
  // Saved already: a store reopened from disk has it.
  const std::string dir = ke::Prefs::dataDir();
  ke::Prefs::Close();
  ke::Prefs::Open(dir);
  EXPECT_EQ(ke::Prefs::GetString(FirebaseManager::PREF_USER_ID), id);

  // Resetting services and engine imitates a new launch, while the saved preferences stay, so the
  // second manager finds the id and reports no first session.
  kv::ResetServicesForTests();
  ke::Engine::Reset();
  auto* second = Make("Services")->AddComponent<FirebaseManager>();
  EXPECT_FALSE(second->isFirstSession);
  EXPECT_EQ(second->persistantUserId, id);

  // A damaged saved id is replaced, and says so.
  kv::ResetServicesForTests();
  ke::Engine::Reset();
  // This text fails the GUID check, so the manager makes a new id, counts the session as a first
  // one and reports one error.
  ke::Prefs::SetString(FirebaseManager::PREF_USER_ID, "not-a-guid\"; DROP");
  auto* third = Make("Services")->AddComponent<FirebaseManager>();
  EXPECT_TRUE(third->isFirstSession);
  EXPECT_TRUE(FirebaseManager::IsGuidText(third->persistantUserId));
  EXPECT_EQ(errors.size(), 1u);
  errors.clear();
}

TEST_F(AnalyticsTest, TimestampDropsTheFraction) {
  auto* manager = Make("Services")->AddComponent<FirebaseManager>();
  // 1.9 tells cutting from rounding: the result must be 1, not 2.
  ke::Clock::SetNowForTests(1.9);
  EXPECT_EQ(manager->GetTimestamp(), 1);
  ke::Clock::SetNowForTests(1700000000.75);
  EXPECT_EQ(manager->GetTimestamp(), 1700000000);
  manager->uniqueGameIdentifier = "com.kestovan.police";
  EXPECT_EQ(manager->GetPathFriendlyIdentifier(), "com_kestovan_police");
}

TEST_F(AnalyticsTest, LogFileHoldsOneJsonLinePerCallAndRotates) {
  ASSERT_NE(kt::StartAnalytics(), nullptr);
  // Quote, backslash, line break, control character and a byte that is not valid in UTF-8.
  // Unescaped, the line break alone would split the entry and spoil the count of four lines.
  const std::string hostile = "a\"b\\c\nd\x01\xFF";
  FirebaseAnalyticsManager::LogEvent("Won", hostile, hostile);
  const std::string path = dataFolder.path + "/analytics.jsonl";
  EXPECT_EQ(AnalyticsService::LogFilePath(), path);
  auto lines = FileLines(path);
  ASSERT_EQ(lines.size(), 4u);  // user id twice, app_open, won
  for (auto& l : lines) ASSERT_FALSE(l.is_discarded());
  EXPECT_EQ(lines[2]["name"], "app_open");
  EXPECT_EQ(lines[3]["name"], "won");
  EXPECT_EQ(lines[3]["parameters"].size(), 1u);

  AnalyticsService::maxFileBytes = 2000;
  // Even the bare name and parameters of a tick take 36 characters, so 60 lines exceed 2000 bytes
  // and force at least one rotation.
  for (int i = 0; i < 60; ++i) FirebaseAnalyticsManager::LogEvent("tick", "n", i);
  namespace fs = std::filesystem;
  EXPECT_TRUE(fs::exists(dataFolder.path + "/analytics.1.jsonl"));
  // The limit holds for both files, which means the switch happens before a line would push the
  // current file past it.
  EXPECT_LE(fs::file_size(path), 2000u);
  EXPECT_LE(fs::file_size(dataFolder.path + "/analytics.1.jsonl"), 2000u);
  lines = FileLines(path);
  ASSERT_FALSE(lines.empty());
  // The newest entry must be the last line of the current file, so the write that follows a
  // rotation is not lost.
  EXPECT_EQ(lines.back()["parameters"]["n"], 59);
}

}  // namespace
