#include "tests/support/GameFixture.h"

#include "engine/core/Log.h"
#include "game/GameRegistration.h"

namespace kt {

void GameTest::SetUp() {
  // The game's reset includes the engine's, so EngineTest::SetUp is not repeated.
  kv::ResetForTests();
  kv::RegisterAllGameComponents();
  ke::Log::SetSink([this](bool isError, const std::string& line) {
    (isError ? errors : lines).push_back(line);
  });
}

void GameTest::TearDown() {
  ke::Log::SetSink(nullptr);
  for (const std::string& e : errors) {
    bool allowed = false;
    for (const std::string& part : m_allowed) allowed = allowed || e.find(part) != std::string::npos;
    if (!allowed) ADD_FAILURE() << "error logged: " << e;
  }
  // The next test's SetUp resets the rest; tests outside the fixture reset what they use.
  EngineTest::TearDown();
}

}  // namespace kt
