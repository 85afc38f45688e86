#pragma once
// The game tests' fixture: a fresh engine with every class registered, the
// whole game state reset (kv::ResetForTests) before each test, and the log
// watched. Any error logged fails the test in TearDown unless the
// test allowed it (AllowError) or read and cleared it from `errors` itself.
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace kt {

class GameTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Errors containing `part` do not fail the test.
  void AllowError(const std::string& part) { m_allowed.push_back(part); }

  // Every error line logged since the start (or since the test cleared it),
  // and every other line.
  std::vector<std::string> errors, lines;

 private:
  std::vector<std::string> m_allowed;
};

}  // namespace kt
