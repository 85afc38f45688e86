#pragma once
// ParticleSystem: settings the viewer draws from, plus a particle-count
// simulation (each particle is its remaining life), advanced from Update by
// game time. Module settings live in plain structs, read and written in
// place: ps->emission.rateOverTime = 20; ps->main.startColor = Color::red().
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/reflect/JsonFields.h"
#include "engine/scene/Component.h"

namespace ke {

// A constant or a range between two constants (picked per particle).
struct MinMaxCurve {
  float constantMin = 0.0f;
  float constantMax = 0.0f;
  MinMaxCurve() = default;
  MinMaxCurve(float c) : constantMin(c), constantMax(c) {}
  MinMaxCurve(float lo, float hi) : constantMin(lo), constantMax(hi) {}
  float constant() const { return constantMax; }
  void SetConstant(float c) { constantMin = constantMax = c; }
  float Evaluate(float t01) const { return constantMin + (constantMax - constantMin) * t01; }
  float average() const { return 0.5f * (constantMin + constantMax); }
};
// Scene data: a number or [min, max].
bool FromJson(MinMaxCurve& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5, Mesh = 6, Circle = 10, Edge = 12 };

struct ParticleMainModule {
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  bool prewarm = false;
  MinMaxCurve startDelay{0.0f};
  MinMaxCurve startLifetime{5.0f};
  MinMaxCurve startSpeed{5.0f};
  MinMaxCurve startSize{1.0f};
  MinMaxCurve startRotation{0.0f};
  Color startColor = Color::white();
  float gravityModifier = 0.0f;
  float simulationSpeed = 1.0f;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  int maxParticles = 1000;
  static void Fields(RecordFields<ParticleMainModule>& f);
};

struct ParticleBurst {
  float time = 0.0f;
  int count = 1;
  static void Fields(RecordFields<ParticleBurst>& f);
};

struct ParticleEmissionModule {
  bool enabled = true;
  MinMaxCurve rateOverTime{10.0f};
  MinMaxCurve rateOverDistance{0.0f};
  std::vector<ParticleBurst> bursts;
  static void Fields(RecordFields<ParticleEmissionModule>& f);
};

struct ParticleShapeModule {
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1.0f;
  float angle = 25.0f;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};
  std::string mesh;  // mesh asset name for the Mesh shape
  static void Fields(RecordFields<ParticleShapeModule>& f);
};

class ParticleSystem : public Component {
 public:
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;

  // The with-children forms also drive ParticleSystems below this object.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // No-argument forms for calls by name (animation events, delayed calls).
  void PlayAll() { Play(true); }
  void StopAll() { Stop(true); }
  void ClearAll() { Clear(true); }
  // Spawns `count` particles now (even while stopped).
  void Emit(int count);
  // Advances the simulation by `t` seconds (restart clears first).
  void Simulate(float t, bool withChildren = true, bool restart = true);

  // Playing: started and not stopped; stays true after a non-looping system's
  // duration until its last particle dies. Paused systems are not playing.
  bool isPlaying() const { return m_playing && !m_paused; }
  bool isEmitting() const;
  bool isPaused() const { return m_paused; }
  bool isStopped() const { return !m_playing && !m_paused && m_particles.empty(); }
  // Playing, or stopped with particles still alive.
  bool IsAlive() const { return m_playing || !m_particles.empty(); }
  int particleCount() const { return int(m_particles.size()); }
  float time() const { return m_time; }
  // Remaining life of each live particle (for the viewer's drawing).
  const std::vector<float>& particleLives() const { return m_particles; }

  void OnEnable() override;
  void Update() override;
  static void Reflect();

 private:
  void Step(float dt);
  void Spawn(int count);
  template <class F>
  void ForEach(bool withChildren, F f);

  std::vector<float> m_particles;
  float m_time = 0.0f;  // since Play, excluding the start delay
  float m_delayLeft = 0.0f;
  float m_emitCarry = 0.0f;  // fractional particles owed
  float m_distanceCarry = 0.0f;
  glm::vec3 m_lastPosition{0.0f};
  size_t m_nextBurst = 0;
  bool m_playing = false;
  bool m_paused = false;
  bool m_durationOver = false;
};

}  // namespace ke
