/*
 * Changes single settings of a particle system passed in by the caller, keeping no state of its
 * own. The setters write straight into the system's main, shape and emission settings;
 * EnableEmission also drives playback, which is what IsEmissioning reports on.
 */
#include "game/core/ParticleSystemExtension.h"

#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"

namespace kv {

using namespace ke;

void ParticleSystemExtension::StartColor(ParticleSystem* ps, const Color& c1, const Color& c2) {
  if (!ps) return;
  ps->main.startColor = Color::Lerp(c1, c2, Random::value());
}

void ParticleSystemExtension::StartSize(ParticleSystem* ps, float s1, float s2, float s3) {
  if (!ps) return;
  ps->main.startSize = MinMaxCurve(s1, s2);
  // The one value s3 scales all three axes alike.
  ps->shape.scale = glm::vec3(s3);
}

void ParticleSystemExtension::StartSizeSimple(ParticleSystem* ps, float size) {
  if (ps) ps->main.startSize.SetConstant(size);
}

void ParticleSystemExtension::StartLifetime(ParticleSystem* ps, float time) {
  if (ps) ps->main.startLifetime.SetConstant(time);
}

void ParticleSystemExtension::StartSpeed(ParticleSystem* ps, float speed) {
  if (ps) ps->main.startSpeed.SetConstant(speed);
}

void ParticleSystemExtension::StartShape(ParticleSystem* ps, const std::string& mesh) {
  if (ps) ps->shape.mesh = mesh;
}

float ParticleSystemExtension::GetEmissionRate(const ParticleSystem* ps) {
  // Reads the same constant that SetEmissionRate writes, so a caller can save a rate and restore
  // it later.
  return ps ? ps->emission.rateOverTime.constantMax : 0.0f;
}

void ParticleSystemExtension::SetEmissionRate(ParticleSystem* ps, float rate) {
  if (ps) ps->emission.rateOverTime.constantMax = rate;
}

void ParticleSystemExtension::EnableEmission(ParticleSystem* ps, bool on) {
  if (!ps) return;
  ps->emission.enabled = on;
  if (on) {
    // Clearing before playing drops particles left from an earlier run, so the effect starts
    // empty.
    ps->Clear();
    ps->Play();
  } else {
    ps->Stop();
  }
}

// Tells whether the system is playing; emission.enabled is not looked at.
bool ParticleSystemExtension::IsEmissioning(const ParticleSystem* ps) { return ps && ps->isPlaying(); }

}  // namespace kv
