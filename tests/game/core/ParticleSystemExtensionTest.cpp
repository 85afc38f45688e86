/*
 * Drives the static helpers of ParticleSystemExtension on a real ParticleSystem component and
 * reads the effect back from its emission, main and shape settings. One test covers the value
 * setters; the other covers the emission switch, which needs stepped frames to have live
 * particles, and calls with a null system.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/core/ParticleSystemExtension.h"
#include "tests/support/GameFixture.h"

namespace {

using kv::ParticleSystemExtension;

class ParticleSystemExtensionTest : public kt::GameTest {};

TEST_F(ParticleSystemExtensionTest, SettersReachTheSystem) {
  auto* ps = Make("Fx")->AddComponent<ke::ParticleSystem>();
  // The curve starts with unequal ends, so the checks can tell that the rate reads back as 35
  // while the lower end stays at 5.
  ps->emission.rateOverTime = ke::MinMaxCurve(5.0f, 20.0f);
  ParticleSystemExtension::SetEmissionRate(ps, 35.0f);
  EXPECT_FLOAT_EQ(ParticleSystemExtension::GetEmissionRate(ps), 35.0f);
  EXPECT_FLOAT_EQ(ps->emission.rateOverTime.constantMin, 5.0f);  // the rest of the setting is kept
  ParticleSystemExtension::StartSize(ps, 1.0f, 3.0f, 2.0f);
  EXPECT_FLOAT_EQ(ps->main.startSize.constantMin, 1.0f);
  EXPECT_FLOAT_EQ(ps->main.startSize.constantMax, 3.0f);
  EXPECT_EQ(ps->shape.scale, glm::vec3(2.0f));
  ParticleSystemExtension::StartSizeSimple(ps, 4.0f);
  EXPECT_FLOAT_EQ(ps->main.startSize.constantMin, 4.0f);
  ParticleSystemExtension::StartLifetime(ps, 2.5f);
  EXPECT_FLOAT_EQ(ps->main.startLifetime.constant(), 2.5f);
  ParticleSystemExtension::StartSpeed(ps, 7.0f);
  EXPECT_FLOAT_EQ(ps->main.startSpeed.constant(), 7.0f);
  ParticleSystemExtension::StartShape(ps, "wing");
  EXPECT_EQ(ps->shape.mesh, "wing");
  const ke::Color a(1, 0, 0, 1), b(1, 1, 0, 1);
  // Red is 1 in both colors and can be checked exactly; green runs from 0 to 1 between them, so it
  // only gets a range.
  ParticleSystemExtension::StartColor(ps, a, b);
  EXPECT_FLOAT_EQ(ps->main.startColor.r, 1.0f);
  EXPECT_GE(ps->main.startColor.g, 0.0f);
  EXPECT_LE(ps->main.startColor.g, 1.0f);
}

TEST_F(ParticleSystemExtensionTest, EnableEmissionStopsOrClearsAndPlays) {
  auto* ps = Make("Fx")->AddComponent<ke::ParticleSystem>();
  ps->Play();
  Step(20);
  ASSERT_GT(ps->particleCount(), 0);
  ParticleSystemExtension::EnableEmission(ps, false);
  EXPECT_FALSE(ps->emission.enabled);
  EXPECT_FALSE(ParticleSystemExtension::IsEmissioning(ps));
  Step(5);
  ParticleSystemExtension::EnableEmission(ps, true);
  EXPECT_TRUE(ps->emission.enabled);
  // No frame is stepped after enabling, so the count must be zero from the call itself, before the
  // restarted system emits again.
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ParticleSystemExtension::IsEmissioning(ps));
  // A missing system is ignored.
  ParticleSystemExtension::EnableEmission(nullptr, true);
  EXPECT_FLOAT_EQ(ParticleSystemExtension::GetEmissionRate(nullptr), 0.0f);
  EXPECT_FALSE(ParticleSystemExtension::IsEmissioning(nullptr));
}

}  // namespace
