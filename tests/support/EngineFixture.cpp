#include "tests/support/EngineFixture.h"

#include <cmath>

#include "engine/EngineRegistration.h"
#include "game/GameRegistration.h"
#include "game/services/ServiceRegistration.h"

namespace kt {

void EngineTest::SetUp() {
  // Each test starts on an empty store of its own and untouched device and
  // physics settings, so parallel test processes never share saved progress.
  ke::ResetEngineForTests();
  kv::RegisterAllGameComponents();
  kv::ResetServicesForTests();
}

void EngineTest::TearDown() {
  ke::Engine::Reset();
  kv::ResetServicesForTests();
}

void EngineTest::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) ke::Engine::Get().Frame(dt);
}

void EngineTest::Simulate(float seconds, float dt) { Step(int(std::lround(seconds / dt)), dt); }

}  // namespace kt
