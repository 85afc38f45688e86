// Particle-count model: each live particle is its remaining life in
// seconds. Emission follows the rate (fractions carried between frames),
// the distance moved and the bursts; a non-looping system stops emitting at
// its duration and stops playing when its last particle dies. Lifetimes use
// the middle of the start-lifetime range so runs are repeatable.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonReader.h"
#include "engine/reflect/Registry.h"
#include "engine/render/EnumNames.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace ke {

// A number becomes a constant and a two-element array a range. The output is written only after
// parsing succeeds, so a failed read leaves its old value.
bool FromJson(MinMaxCurve& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  float a = 0.0f, b = 0.0f;
  if (j.is_number()) {
    if (!JsonToFloat(j, a, err)) return false;
    out.SetConstant(a);
    return true;
  }
  if (j.is_array() && j.size() == 2 && JsonToFloat(j[0], a, err) && JsonToFloat(j[1], b, err)) {
    out = MinMaxCurve(a, b);
    return true;
  }
  err = "expected a number or [min, max]";
  return false;
}

bool FromJson(ParticleSystemSimulationSpace& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  return EnumFromJson<ParticleSystemSimulationSpace>(
      out, j, {{"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}}, err);
}

bool FromJson(ParticleSystemShapeType& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  using S = ParticleSystemShapeType;
  return EnumFromJson<S>(out, j,
                         {{"Sphere", S::Sphere},
                          {"Hemisphere", S::Hemisphere},
                          {"Cone", S::Cone},
                          {"Box", S::Box},
                          {"Mesh", S::Mesh},
                          {"Circle", S::Circle},
                          {"Edge", S::Edge}},
                         err);
}

void ParticleMainModule::Fields(RecordFields<ParticleMainModule>& f) {
  using M = ParticleMainModule;
  f("duration", &M::duration);
  f("loop", &M::loop);
  f("playOnAwake", &M::playOnAwake);
  f("prewarm", &M::prewarm);
  f("startDelay", &M::startDelay);
  f("startLifetime", &M::startLifetime);
  f("startSpeed", &M::startSpeed);
  f("startSize", &M::startSize);
  f("startRotation", &M::startRotation);
  f("startColor", &M::startColor);
  f("gravityModifier", &M::gravityModifier);
  f("simulationSpeed", &M::simulationSpeed);
  f("simulationSpace", &M::simulationSpace);
  f("maxParticles", &M::maxParticles);
}

void ParticleBurst::Fields(RecordFields<ParticleBurst>& f) {
  f("time", &ParticleBurst::time);
  f("count", &ParticleBurst::count);
}

void ParticleEmissionModule::Fields(RecordFields<ParticleEmissionModule>& f) {
  using M = ParticleEmissionModule;
  f("enabled", &M::enabled);
  f("rateOverTime", &M::rateOverTime);
  f("rateOverDistance", &M::rateOverDistance);
  f("bursts", &M::bursts);
}

void ParticleShapeModule::Fields(RecordFields<ParticleShapeModule>& f) {
  using M = ParticleShapeModule;
  f("enabled", &M::enabled);
  f("shapeType", &M::shapeType);
  f("radius", &M::radius);
  f("angle", &M::angle);
  f("position", &M::position);
  f("rotation", &M::rotation);
  f("scale", &M::scale);
  f("mesh", &M::mesh);
}

// Without a gameObject there is no hierarchy to search, so the call falls back to this system
// alone.
template <class F>
void ParticleSystem::ForEach(bool withChildren, F f) {
  if (!withChildren || !gameObject) {
    f(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

// Resumes a paused system where it left off and leaves one still inside its duration untouched.
// Otherwise it restarts the clock, carries and burst index, but keeps particles that are still
// alive.
void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    if (ps.m_paused) {
      ps.m_paused = false;
      return;
    }
    // A system past its duration that is only waiting for its last particles may start again.
    if (ps.m_playing && !ps.m_durationOver) return;
    ps.m_playing = true;
    ps.m_durationOver = false;
    ps.m_time = 0.0f;
    // A range is reduced to its middle, so a delay of [1, 3] waits 2 seconds.
    ps.m_delayLeft = ps.main.startDelay.average();
    ps.m_emitCarry = ps.m_distanceCarry = 0.0f;
    ps.m_nextBurst = 0;
    // Starting from the current position keeps movement made before Play from counting towards
    // rateOverDistance.
    if (ps.transform) ps.m_lastPosition = ps.transform->position();
    // Runs a whole cycle as one step: with the default 5 second duration and rate of 10, 50
    // particles appear at once, each with its full lifetime.
    if (ps.main.prewarm && ps.main.loop) ps.Step(ps.main.duration);
  });
}

// With StopEmitting the live particles stay, and Step goes on ageing them although m_playing is
// false.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& ps) {
    ps.m_playing = false;
    ps.m_paused = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.m_particles.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    // An idle system with no particles ignores Pause, so isStopped() stays true for it.
    if (ps.m_playing || !ps.m_particles.empty()) ps.m_paused = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.m_particles.clear(); });
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForEach(withChildren, [t, restart](ParticleSystem& ps) {
    if (restart) {
      ps.m_particles.clear();
      // Both flags must be cleared before Play, which would otherwise just resume or return early.
      // Play(false) is enough because ForEach already visits the children.
      ps.m_playing = false;
      ps.m_paused = false;
      ps.Play(false);
    }
    ps.m_paused = false;
    // Slices of at most 0.02 seconds keep emission and ageing interleaved over a long t; 0.05 runs
    // as about 0.02, 0.02 and 0.01.
    for (float left = t; left > 0.0f; left -= 0.02f) ps.Step(std::min(left, 0.02f));
    ps.m_paused = true;  // a simulated system waits, as after Pause
  });
}

bool ParticleSystem::isEmitting() const { return m_playing && !m_paused && !m_durationOver; }

// Adds particles up to maxParticles and drops the rest: with 990 alive and a limit of 1000, a
// request for 25 adds 10. A lifetime of zero or less spawns nothing.
void ParticleSystem::Spawn(int count) {
  const float life = main.startLifetime.average();
  if (count <= 0 || life <= 0.0f) return;
  const int room = std::max(0, main.maxParticles - int(m_particles.size()));
  m_particles.insert(m_particles.end(), size_t(std::min(count, room)), life);
}

// Ages and removes particles first, then emits, so new ones start with their full life. Ageing
// also runs for a stopped system; everything after the m_playing check needs a started one.
void ParticleSystem::Step(float dt) {
  if (m_paused || dt <= 0.0f) return;
  dt *= main.simulationSpeed;
  for (float& life : m_particles) life -= dt;
  m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(), [](float l) { return l <= 0.0f; }),
                    m_particles.end());
  if (!m_playing) return;
  if (m_durationOver) {
    if (m_particles.empty()) m_playing = false;
    return;
  }
  if (m_delayLeft > 0.0f) {
    m_delayLeft -= dt;
    if (m_delayLeft > 0.0f) return;
    // Time left after the delay still counts: a delay of 0.01 and a dt of 0.03 leave -0.02, so
    // 0.02 seconds are simulated.
    dt = -m_delayLeft;
    m_delayLeft = 0.0f;
  }
  // The minimum keeps the wrap loop and fmod below from working with a zero duration, where
  // subtracting it would never end the loop.
  const float duration = std::max(main.duration, 1e-3f);
  float emitDt = dt;
  const float before = m_time;
  m_time += dt;
  if (!main.loop && m_time >= duration) {
    // Only the time before the end emits: at 4.9 of 5 seconds, a dt of 0.3 gives an emitDt of 0.1.
    emitDt = std::max(0.0f, duration - before);
    m_time = duration;
    m_durationOver = true;
  }
  if (emission.enabled) {
    // Whole particles are spawned and the fraction is kept: at rate 10 and a dt of 0.16, the first
    // step has 1.6, spawns 1 and keeps 0.6; the next has 2.2 and spawns 2.
    m_emitCarry += std::max(0.0f, emission.rateOverTime.constant()) * emitDt;
    const float rateD = emission.rateOverDistance.constant();
    if (rateD > 0.0f && transform) {
      const glm::vec3 p = transform->position();
      m_distanceCarry += rateD * glm::length(p - m_lastPosition);
      m_lastPosition = p;
    }
    const int n = int(std::floor(m_emitCarry)) + int(std::floor(m_distanceCarry));
    m_emitCarry -= std::floor(m_emitCarry);
    m_distanceCarry -= std::floor(m_distanceCarry);
    Spawn(n);
    // Bursts due in (before, m_time], once per cycle.
    float t0 = before, t1 = std::min(m_time, duration);
    // Each pass covers one cycle. With a looping duration of 5 and m_time at 5.2, the first pass
    // handles bursts up to 5, then the clock wraps and a second handles 0 to 0.2.
    while (true) {
      // The scan stops at the first burst not yet due, so the list has to be in ascending time
      // order. Advancing m_nextBurst keeps a burst from firing twice in a cycle, and one already
      // earlier than t0 is passed over without spawning.
      while (m_nextBurst < emission.bursts.size() && emission.bursts[m_nextBurst].time <= t1) {
        if (emission.bursts[m_nextBurst].time >= t0) Spawn(emission.bursts[m_nextBurst].count);
        ++m_nextBurst;
      }
      if (!main.loop || m_time < duration) break;
      m_time -= duration;
      m_nextBurst = 0;
      t0 = 0.0f;
      t1 = m_time;
    }
  } else if (main.loop) {
    m_time = std::fmod(m_time, duration);
  }
  // Catches a system whose duration ends in this step with nothing alive, so it stops now and not
  // one step later.
  if (m_durationOver && m_particles.empty()) m_playing = false;
}

// Clears particles and both flags first, so Play makes a fresh start even if the system was paused
// or playing when disabled.
void ParticleSystem::OnEnable() {
  if (!main.playOnAwake) return;
  m_particles.clear();
  m_playing = false;
  m_paused = false;
  Play(false);
}

void ParticleSystem::Update() { Step(Time::deltaTime); }

void ParticleSystem::Reflect() {
  Registry::Class<ParticleSystem, Component>("ParticleSystem")
      .Field("main", &ParticleSystem::main)
      .Field("emission", &ParticleSystem::emission)
      .Field("shape", &ParticleSystem::shape)
      .Method("Play", &ParticleSystem::PlayAll)
      .Method("Stop", &ParticleSystem::StopAll)
      .Method("Clear", &ParticleSystem::ClearAll);
}

}  // namespace ke
