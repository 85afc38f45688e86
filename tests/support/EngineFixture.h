#pragma once
// A fresh engine per test with the engine's and the game's classes
// registered, and helpers to step frames with a fixed frame time.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace kt {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Steps `frames` frames of `dt` seconds.
  void Step(int frames = 1, float dt = 0.02f);
  // Steps whole frames until `seconds` of real time have passed.
  void Simulate(float seconds, float dt = 0.02f);
  ke::GameObject* Make(const std::string& name = "GameObject") { return ke::GameObject::Create(name); }
};

}  // namespace kt
