// The plug-in bridge: rounding of vibration and haptics, the fixed argument
// lists, defaults when set-up or a class fails, the safe area, toasts, the
// package list and the notifications kept in the data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/services/VornikPlugin.h"
#include "game/services/VornikCore.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ServicesFixture.h"

namespace {

using ke::VornikPlugin;
using kv::VornikCore;
using JO = ke::VornikPlugin::JavaObject;

class VornikCoreTest : public kt::GameTest {
 public:
  // Needs at least one recorded call, since back() on an empty list is undefined. The reference
  // points into that list, so read it before making the next bridge call.
  static const VornikPlugin::Call& LastCall() { return VornikPlugin::Calls().back(); }
  kt::OwnDataFolder dataFolder;
};

TEST_F(VornikCoreTest, VibrationAndHapticRounding) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The amplitude is strength times 255 and the level strength times 4, both rounded with halves
  // going to the even number, then held to 1..255 and 1..4. A strength of 2.0 gives 510 and is cut
  // to 255; 0.001 gives 0.255, rounds to 0 and is raised to 1. NaN takes the minimum of both.
  struct Case {
    float strength;
    int amplitude, level;
  } cases[] = {
      {0.5f, 128, 2},    // 127.5 -> 128 (even); 2.0
      {0.625f, 159, 2},  // 159.375; 2.5 -> 2 (even)
      {0.375f, 96, 2},   // 95.625; 1.5 -> 2 (even)
      {0.875f, 223, 4},  // 223.125; 3.5 -> 4 (even)
      {1.0f, 255, 4},   {2.0f, 255, 4}, {0.0f, 1, 1}, {-3.0f, 1, 1}, {0.001f, 1, 1}, {nan, 1, 1},
  };
  for (const Case& c : cases) {
    VornikCore::DoVibration(300, c.strength);
    const auto& v = LastCall();
    EXPECT_EQ(v.className, "com.vornik.vornikcore.Vibration");
    EXPECT_EQ(v.method, "DoVibrate");
    ASSERT_EQ(v.args.size(), 3u);
    EXPECT_EQ(std::get<JO>(v.args[0]), JO::Context);
    // std::get throws when the variant holds another type, so these reads also check that the
    // duration is passed as 64 bits and the amplitude as 32.
    EXPECT_EQ(std::get<int64_t>(v.args[1]), 300);
    EXPECT_EQ(std::get<int32_t>(v.args[2]), c.amplitude) << c.strength;

    VornikCore::DoHapticFeedback(c.strength, true);
    const auto& h = LastCall();
    EXPECT_EQ(h.method, "DoHapticFeedback");
    ASSERT_EQ(h.args.size(), 4u);
    EXPECT_EQ(std::get<int32_t>(h.args[2]), c.level) << c.strength;
    EXPECT_TRUE(std::get<bool>(h.args[3]));
  }
}

TEST_F(VornikCoreTest, NotificationArgumentsInTheirFixedOrder) {
  VornikCore::SendNotification(4, "timed_vehicle_unlocks", "Test notification!", "Body", 10, "notification_icon_small",
                               "", true);
  const auto& c = LastCall();
  EXPECT_EQ(c.className, "com.vornik.vornikcore.LocalNotifications");
  // The context and the activity come first, followed by the eight parameters in the order of the
  // call. The id is therefore argument 2, the delay in seconds argument 6 and the dismiss flag
  // argument 9.
  ASSERT_EQ(c.args.size(), 10u);
  EXPECT_EQ(std::get<JO>(c.args[0]), JO::Context);
  EXPECT_EQ(std::get<JO>(c.args[1]), JO::Activity);
  EXPECT_EQ(std::get<int32_t>(c.args[2]), 4);
  EXPECT_EQ(std::get<std::string>(c.args[3]), "timed_vehicle_unlocks");
  EXPECT_EQ(std::get<int32_t>(c.args[6]), 10);
  EXPECT_EQ(std::get<std::string>(c.args[7]), "notification_icon_small");
  EXPECT_TRUE(std::get<bool>(c.args[9]));
  VornikCore::CreateNotificationChannel("ch", "grp", "Name", "Desc", true, false, true);
  // Only one object precedes the seven parameters here. The middle flag is the only false one, so
  // a list shifted by one place would fail the next check.
  ASSERT_EQ(LastCall().args.size(), 8u);
  EXPECT_FALSE(std::get<bool>(LastCall().args[6]));
}

TEST_F(VornikCoreTest, FailedSetUpGivesDefaultsAndIsTriedAgain) {
  // The attach step now fails. Each operation then returns its default, an empty string or 0, and
  // no call reaches the plug-in.
  VornikPlugin::attachResult = -3;
  VornikPlugin::installedPackages = {"com.vornik.one"};
  EXPECT_EQ(VornikCore::GetPackageList("com.vornik."), "");
  EXPECT_EQ(VornikCore::GetDensity(), 0);
  VornikCore::DisplayToastMessage("lost", 2);
  EXPECT_TRUE(VornikPlugin::Calls().empty());
  EXPECT_FALSE(VornikCore::isJNISetup);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], "Failed to setup the VornikCore JNI! Could not attach current thread to Java VM (-3)");

  // Nothing is reset in between: a failed set-up is not remembered, so the next operation tries
  // again and succeeds.
  VornikPlugin::attachResult = 0;
  EXPECT_EQ(VornikCore::GetPackageList("com.vornik."), "com.vornik.one,");
  EXPECT_TRUE(VornikCore::isJNISetup);

  // A class missing from the package: its operations give defaults, the others work.
  VornikCore::ResetForTests();
  VornikPlugin::missingClasses = {"com.vornik.vornikcore.SystemInfo"};
  // A density is set on the device so that the 0 expected below can only come from the missing
  // class.
  VornikPlugin::density = 320;
  EXPECT_EQ(VornikCore::GetDensity(), 0);
  EXPECT_FALSE(VornikCore::DeviceHasNotch());
  // Without the class the safe area falls back to the whole screen, not to an empty rectangle that
  // would leave no room for the interface.
  EXPECT_EQ(VornikCore::GetScreenSafeArea(false).width, float(ke::Screen::width()));
  VornikCore::DisplayToastMessage("still shown", 2);
  ASSERT_EQ(VornikPlugin::Toasts().size(), 1u);
  // The errors logged above are expected, so none is left over when the test ends.
  errors.clear();
}

TEST_F(VornikCoreTest, SafeAreaNeedsExactlyFourNumbers) {
  // The fallback for an answer of the wrong length. Five numbers are refused like three; they are
  // not cut down to the first four.
  const ke::Rect screen{0, 0, float(ke::Screen::width()), float(ke::Screen::height())};
  struct Case {
    std::vector<int32_t> answer;
    ke::Rect want;
  } cases[] = {
      {{10, 20, 1200, 680}, {10, 20, 1200, 680}},
      {{10, 20, 1200}, screen},
      {{}, screen},
      {{1, 2, 3, 4, 5}, screen},
  };
  for (const Case& c : cases) {
    VornikPlugin::safeZoneAnswer = c.answer;
    EXPECT_EQ(VornikCore::GetScreenSafeArea(true), c.want) << c.answer.size();
    // The flag is passed on as argument 2 even in the cases where the answer turns out to be
    // unusable.
    EXPECT_TRUE(std::get<bool>(LastCall().args[2]));
  }
}

TEST_F(VornikCoreTest, BridgeComponentSetsUpOnceAndALaterCopyGoes) {
  // An operation before any bridge exists sets up by itself.
  EXPECT_EQ(VornikCore::GetScreenWidth(), ke::Screen::width());
  EXPECT_TRUE(VornikCore::isJNISetup);
  // Set-up by an operation and the presence of a bridge component are tracked apart: only the
  // first flag is set so far.
  EXPECT_FALSE(VornikCore::isPluginInterfaceReady);
  auto* first = Make("ThirdParty")->AddComponent<VornikCore>();
  // No frame has run since the component was added, so the flag is set during AddComponent itself.
  EXPECT_TRUE(VornikCore::isPluginInterfaceReady);
  ke::GameObject* other = Make("Other");
  other->AddComponent<VornikCore>();
  // The extra copy is gone once a frame has passed. Only the component is removed; its game object
  // is still there to be asked.
  Step(1);
  EXPECT_EQ(other->GetComponent<VornikCore>(), nullptr);
  EXPECT_NE(first->gameObject->GetComponent<VornikCore>(), nullptr);
}

TEST_F(VornikCoreTest, PackagesDensityAndToasts) {
  VornikPlugin::installedPackages = {"com.vornik.a", "com.other.b", "com.vornik.c"};
  // A comma follows every match, the last one included, so code that splits the list gets an empty
  // final piece.
  EXPECT_EQ(VornikCore::GetPackageList("com.vornik."), "com.vornik.a,com.vornik.c,");
  EXPECT_EQ(VornikCore::GetPackageList("org."), "");
  // Adding 0.5 before the cut to int rounds to the nearest whole number: a dpi of 95.7 would give
  // 96.
  EXPECT_EQ(VornikCore::GetDensity(), int(ke::Screen::dpi() + 0.5f));
  VornikPlugin::density = -1;  // a device that does not report it
  // The device's -1 is passed through unchanged, unlike the 0 returned when the set-up or the
  // class fails.
  EXPECT_EQ(VornikCore::GetDensity(), -1);
  VornikCore::DisplayToastMessage("In 10 seconds you should get a test notification", 3);
  ASSERT_EQ(VornikPlugin::Toasts().size(), 1u);
  EXPECT_EQ(VornikPlugin::Toasts()[0].seconds, 3);
  VornikCore::CancelToastMessage();
  EXPECT_TRUE(VornikPlugin::Toasts().empty());
}

TEST_F(VornikCoreTest, NotificationsAreKeptWithTheirDueTime) {
  ke::Clock::SetNowForTests(1'800'000'000.0);
  VornikCore::SendNotification(1, "timed_vehicle_unlocks", "New", "Body", 3600, "s", "", true);
  VornikCore::SendNotification(2, "timed_vehicle_unlocks", "New", "Body", 60, "s", "", true);
  VornikCore::SendNotification(2, "timed_vehicle_unlocks", "Again", "Body", 120, "s", "", false);  // replaces
  VornikCore::CancelNotification(1);
  VornikCore::CancelNotification(99);  // nothing to cancel
  auto pending = VornikPlugin::PendingNotifications();
  // Id 1 was cancelled and the second send for id 2 replaced the first in full: title, due time
  // and dismiss flag. The due time is 1,800,000,000 + 120.
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, 2);
  EXPECT_EQ(pending[0].title, "Again");
  EXPECT_DOUBLE_EQ(pending[0].dueUnixSeconds, 1'800'000'120.0);
  EXPECT_FALSE(pending[0].dismissAfterTapped);

  // The file is what a tester reads, and what the next run starts from.
  const std::string path = dataFolder.path + "/notifications.json";
  EXPECT_EQ(VornikPlugin::NotificationsFilePath(), path);
  std::ifstream in(path);
  // With exceptions turned off, parse returns a discarded value for bad text, which the next line
  // checks.
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  ASSERT_EQ(doc["notifications"].size(), 1u);
  // The same moment as 1,800,000,120 seconds, written in UTC as readable text.
  EXPECT_EQ(doc["notifications"][0]["due"], "2027-01-15T08:02:00Z");
  // Both resets drop what is held in memory, so the one record found afterwards must have been
  // read from the file.
  VornikPlugin::ResetForTests();
  VornikCore::ResetForTests();
  EXPECT_EQ(VornikPlugin::PendingNotifications().size(), 1u);
  // Once due, it was shown while the game was away.
  VornikPlugin::ResetForTests();
  // One second past the due time of 1,800,000,120. The reset before it forces a new read of the
  // file, and that read leaves out the expired record.
  ke::Clock::SetNowForTests(1'800'000'121.0);
  EXPECT_TRUE(VornikPlugin::PendingNotifications().empty());
}

TEST_F(VornikCoreTest, DamagedNotificationsFileKeepsOnlyGoodRecords) {
  // Damage to the file as a whole costs one error line and keeps nothing; a bad record costs one
  // line and leaves its neighbours alone. In the last case id 3 is kept and five entries fail: a
  // text id, a numeric title, a missing due time, an id too large for an int, and a bare 7.
  struct Case {
    const char* text;
    size_t kept, errorLines;
  } cases[] = {
      {"{not json", 0, 1},
      {"[1,2,3]", 0, 1},
      {R"({"notifications": "x"})", 0, 1},
      {R"({"other": []})", 0, 1},
      {R"({"notifications": [[[[[[[[[[1]]]]]]]]]]})", 0, 1},  // nested past any record
      {R"({"notifications": [{"id": "1", "dueUnixSeconds": 9e12}, {"id": 3, "dueUnixSeconds": 9e12, "title": "t"},
          {"id": 4, "dueUnixSeconds": 9e12, "title": 5}, {"id": 5}, {"id": 1e300, "dueUnixSeconds": 9e12}, 7]})",
       1, 5},
  };
  for (const Case& c : cases) {
    VornikPlugin::ResetForTests();
    errors.clear();
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // PendingNotifications reads it. The reset above makes that read happen again for each case.
    std::ofstream(dataFolder.path + "/notifications.json") << c.text;
    const auto pending = VornikPlugin::PendingNotifications();
    EXPECT_EQ(pending.size(), c.kept) << c.text;
    EXPECT_EQ(errors.size(), c.errorLines) << c.text;
    if (c.kept) {
      EXPECT_EQ(pending[0].id, 3);
      EXPECT_EQ(pending[0].title, "t");
    }
  }
  errors.clear();
}

}  // namespace
