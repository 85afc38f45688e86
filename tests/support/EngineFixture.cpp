#include "tests/support/EngineFixture.h"

#include <cmath>

#include "game/GameRegistration.h"

namespace kt {

void EngineTest::SetUp() {
  ke::Engine::Reset();
  kv::RegisterAllGameComponents();
}

void EngineTest::TearDown() { ke::Engine::Reset(); }

void EngineTest::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) ke::Engine::Get().Frame(dt);
}

void EngineTest::Simulate(float seconds, float dt) { Step(int(std::lround(seconds / dt)), dt); }

}  // namespace kt
