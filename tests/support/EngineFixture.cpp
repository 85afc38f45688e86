#include "tests/support/EngineFixture.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "game/GameRegistration.h"
#include "game/services/ServiceRegistration.h"

namespace kt {

void EngineTest::SetUp() {
  ke::Engine::Reset();
  // Each test starts on an empty store of its own and untouched device state,
  // so parallel test processes never share saved progress.
  ke::Prefs::ResetForTests();
  ke::Input::ResetForTests();
  ke::Application::ResetForTests();
  ke::Screen::ResetForTests();
  ke::SystemInfo::ResetForTests();
  ke::Clock::ClearNowForTests();
  ke::Random::InitState(12345);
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
