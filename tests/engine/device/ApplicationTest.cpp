/*
 * Checks the device layer: which links may be opened, how application events reach components, and
 * how screen and device settings behave. Application, Screen and SystemInfo keep static state, so
 * the fixture resets them before each test. Link and event tests record what arrives at a callback
 * and compare it with the expected order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/reflect/Registry.h"
#include "tests/support/EngineFixture.h"

using namespace ke;

namespace {

// Writes one word per callback, so a single comparison covers which events arrived and in what
// order.
class AppListener : public Component {
 public:
  void OnApplicationPause(bool p) override { log.push_back(p ? "pause" : "resume"); }
  void OnApplicationFocus(bool f) override { log.push_back(f ? "focus" : "blur"); }
  void OnApplicationQuit() override { log.push_back("quit"); }
  std::vector<std::string> log;
};

class ApplicationTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    Application::ResetForTests();
    Screen::ResetForTests();
    SystemInfo::ResetForTests();
    Registry::Class<AppListener, Component>("AppListener");
  }
  void TearDown() override {
    Application::ResetForTests();
    kt::EngineTest::TearDown();
  }
};

TEST_F(ApplicationTest, OpenUrlOpensOnlyWebAndStoreLinksAndRecordsEach) {
  std::vector<std::string> opened;
  // Replaces the real opener, so that nothing is launched and the links that pass the filter can
  // be counted.
  Application::SetUrlOpener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  struct Case {
    const char* url;
    bool accepted;
  };
  // Schemes match regardless of case. A link is refused for another scheme, for having no host
  // after https, and for containing a space or line break.
  const Case cases[] = {
      {"https://example.org/page?a=1", true},
      {"HTTP://example.org", true},
      {"market://details?id=com.kestovan.police", true},
      {"itms-apps://itunes.apple.com/app/id1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan#Intent;end", false},
      {"https://", false},
      {"https://a.org/x y", false},
      {"https://a.org/\n--flag", false},
      {"", false},
  };
  for (const auto& c : cases) Application::OpenURL(c.url);
  // Refused links are recorded too, with accepted set to false.
  ASSERT_EQ(Application::openedUrls().size(), std::size(cases));
  std::vector<std::string> expectedOpened;
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Application::openedUrls()[i].url, cases[i].url);
    EXPECT_EQ(Application::openedUrls()[i].accepted, cases[i].accepted) << cases[i].url;
    if (cases[i].accepted) expectedOpened.push_back(cases[i].url);
  }
  // The opener received the accepted links and no others, in call order.
  EXPECT_EQ(opened, expectedOpened);
}

TEST_F(ApplicationTest, NotificationsReachListeningComponentsAndQuitIsRequested) {
  auto* l = Make("L")->AddComponent<AppListener>();
  Step();
  Application::NotifyPause(true);
  Application::NotifyPause(false);
  Application::NotifyFocus(false);
  Application::NotifyQuit();
  EXPECT_EQ(l->log, (std::vector<std::string>{"pause", "resume", "blur", "quit"}));
  // The last focus event was a loss, so the state reads unfocused. NotifyQuit only tells the
  // components; it does not ask the engine to stop, which is what Quit does below.
  EXPECT_FALSE(Application::isFocused());
  EXPECT_FALSE(Engine::Get().quitRequested);
  Application::Quit();
  EXPECT_TRUE(Engine::Get().quitRequested);
}

TEST_F(ApplicationTest, DeviceDefaultsAndSettings) {
  EXPECT_EQ(Application::platform, RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(Application::isEditor);
  Application::internetReachability = NetworkReachability::NotReachable;
  EXPECT_EQ(Application::internetReachability, NetworkReachability::NotReachable);
  Screen::SetResolution(800, 600, true);
  // One invalid dimension rejects the whole call, so the full-screen flag stays true as well.
  Screen::SetResolution(0, 600, false);  // ignored
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 600);
  EXPECT_TRUE(Screen::fullScreen());
  Screen::sleepTimeout = SleepTimeout::NeverSleep;
  EXPECT_EQ(Screen::sleepTimeout, -1);
  const std::string id = SystemInfo::deviceUniqueIdentifier();
  // The identifier has 32 characters and stays the same between calls.
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
}

}  // namespace
