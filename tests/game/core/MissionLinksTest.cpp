// Calls by name to classes still to come: quiet while the class is not
// written, a logged fault once it is registered and the receiver is missing.
#include <string>

#include "game/core/Fps.h"
#include "game/core/MissionLinks.h"
#include "tests/support/GameFixture.h"

namespace {

class MissionLinksTest : public kt::GameTest {};

TEST_F(MissionLinksTest, AMissingReceiverOfARegisteredClassIsLoggedWithClassMethodAndObject) {
  ke::GameObject* panel = Make("Panel");
  auto* fps = Make("Fps")->AddComponent<kv::Fps>();
  struct Case {
    const char* name;
    ke::GameObject* go;
    const char* className;
    const char* method;
    bool called;
    const char* logged;  // part of the error, or none
  } cases[] = {
      {"class still to come", panel, "ParagliderManager", "Reset", false, nullptr},
      {"class still to come, no object", nullptr, "ShopUI", "Hide", false, nullptr},
      {"registered class, no component", panel, "Fps", "HideCheckFpsDialog", false,
       "Fps.HideCheckFpsDialog on \"Panel\""},
      {"registered class, no object", nullptr, "Fps", "HideCheckFpsDialog", false, "a missing object"},
      {"no such method", fps->gameObject, "Fps", "Vanish", false, "Fps.Vanish on \"Fps\""},
      {"receiver and method", fps->gameObject, "Fps", "HideCheckFpsDialog", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    EXPECT_EQ(kv::MissionLinks::CallComponent(c.go, c.className, c.method), c.called);
    if (c.logged) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors.front().find(c.logged), std::string::npos) << errors.front();
    } else {
      EXPECT_TRUE(errors.empty()) << errors.front();
    }
  }
  errors.clear();
}

}  // namespace
