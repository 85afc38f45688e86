#pragma once
// Short setters on one particle system. Every call does nothing on a null
// system, so callers can pass an optional effect straight through.
#include <string>

#include "engine/core/Color.h"

namespace ke {
class ParticleSystem;
}

namespace kv {

class ParticleSystemExtension {
 public:
  ParticleSystemExtension() = delete;

  // The render model keeps one start colour per system, so the pick between
  // the two is drawn here, once per call, rather than per particle.
  static void StartColor(ke::ParticleSystem* ps, const ke::Color& c1, const ke::Color& c2);
  // Start size random between s1 and s2; emission-shape mesh scale s3.
  static void StartSize(ke::ParticleSystem* ps, float s1, float s2, float s3);
  static void StartSizeSimple(ke::ParticleSystem* ps, float size);
  static void StartLifetime(ke::ParticleSystem* ps, float time);
  static void StartSpeed(ke::ParticleSystem* ps, float speed);
  static void StartShape(ke::ParticleSystem* ps, const std::string& mesh);
  // The emission rate's maximum constant (0 without a system).
  static float GetEmissionRate(const ke::ParticleSystem* ps);
  // Sets only the maximum constant; the rest of the rate setting is kept.
  static void SetEmissionRate(ke::ParticleSystem* ps, float rate);
  // Off also stops the system; on also clears its particles and plays it.
  static void EnableEmission(ke::ParticleSystem* ps, bool on);
  static bool IsEmissioning(const ke::ParticleSystem* ps);
};

}  // namespace kv
