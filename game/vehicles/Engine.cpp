// Hold-to-start engine. Fades (starter sound, smoke, flames) are coroutines of
// this component; on an inactive object, or with a length of zero, a fade
// completes at once, so a parked airplane never keeps half-faded effects.
#include "game/vehicles/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/Config.h"
#include "game/core/ParticleSystemExtension.h"
#include "game/core/Utils.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/AircraftPhysics.h"

namespace kv {

using namespace ke;

void Engine::Reflect() {
  Registry::Class<Engine, Component>("Engine")
      .Field("EngineOn", &Engine::EngineOn)
      .Field("maxTimeToStart", &Engine::maxTimeToStart)
      .Field("seuilRatioToStart", &Engine::seuilRatioToStart)
      .Field("audioStartReloop", &Engine::audioStartReloop)
      .Field("SmokeContainter", &Engine::SmokeContainter)
      .Field("ParticleSmoke", &Engine::ParticleSmoke)
      .Field("maxParticleSmoke", &Engine::maxParticleSmoke)
      .Field("TextureFireEngine", &Engine::TextureFireEngine)
      .Field("TextureFireEngine2", &Engine::TextureFireEngine2)
      .Field("isFailure", &Engine::isFailure)
      .Method("OnClickStartEngine", &Engine::OnClickStartEngine)
      .Method("OnClickStopEngine", &Engine::OnClickStopEngine)
      .Method("ShowFireEngineTexture", &Engine::ShowFireEngineTexture);
}

// Records the starter's own volume before any fade can touch it and starts the smoke systems
// silent. OnClickStartEngine writes that volume back before it plays the sound, so an interrupted
// fade cannot leave the next start quiet.
void Engine::Awake() {
  aircraft = GetComponent<AircraftPhysics>();
  if (aircraft && aircraft->AudioStartProp) initVolumeStart = aircraft->AudioStartProp->volume;
  for (EngineParticleSystem& s : ParticleSmoke) {
    if (!s.particleSmoke) continue;
    ParticleSystemExtension::SetEmissionRate(s.particleSmoke.get(), 0.0f);
    ParticleSystemExtension::EnableEmission(s.particleSmoke.get(), false);
  }
}

// Gives null when the hub, its engine tool or the named child is missing, so callers test the
// result before using it.
GameObject* Engine::HudPart(const char* name) const {
  ControlManager* hub = Config::MyControl.get();
  if (!hub || !hub->myEngineTool) return nullptr;
  Transform* t = hub->myEngineTool->transform->Find(name);
  return t ? t->gameObject : nullptr;
}

void Engine::ShowHudButtons(bool engineOn) {
  // Only the controlled airplane's engine talks to the HUD.
  ControlManager* hub = Config::MyControl.get();
  if (!hub || !aircraft || hub->MyAircraft.get() != aircraft.get()) return;
  if (GameObject* start = HudPart("goBTStart")) start->SetActive(!engineOn);
  if (GameObject* stop = HudPart("goBTStop")) stop->SetActive(engineOn);
}

// A starter that is not playing is left alone, but its old fade handle is dropped first in either
// case.
void Engine::FadeOutStarter() {
  AudioSource* starter = aircraft ? aircraft->AudioStartProp.get() : nullptr;
  if (!starter) return;
  StopCoroutine(fadeSoundStart);
  fadeSoundStart = {};
  if (!starter->isPlaying()) return;
  if (gameObject->activeInHierarchy())
    fadeSoundStart = StartCoroutine(Utils::AudioFadeOut(starter, 0.8f));
  else
    starter->Stop();
}

// Fading in ends at maxParticleSmoke, fading out at zero. A start passes 2.0 * 0.7 = 1.4 s with
// the default fields, while zero seconds applies the end state directly without a coroutine.
void Engine::FadeSmoke(bool in, float seconds) {
  const bool canRun = gameObject->activeInHierarchy() && seconds > 0.0f;
  for (EngineParticleSystem& s : ParticleSmoke) {
    ParticleSystem* ps = s.particleSmoke.get();
    if (!ps) continue;
    StopCoroutine(s.fade);
    s.fade = {};
    if (canRun) {
      s.fade = StartCoroutine(in ? Utils::ParticleFadeIn(ps, seconds, maxParticleSmoke)
                                 : Utils::ParticleFadeOut(ps, seconds, maxParticleSmoke));
    } else {
      ParticleSystemExtension::EnableEmission(ps, in);
      ParticleSystemExtension::SetEmissionRate(ps, in ? maxParticleSmoke : 0.0f);
    }
  }
}

// Handles both the press and the release of the start button. The press only begins the progress
// that Update raises; the release decides between catching, through SetEngine, and falling back to
// zero.
void Engine::OnClickStartEngine(bool on) {
  isStarting = on;
  AudioSource* starter = aircraft ? aircraft->AudioStartProp.get() : nullptr;
  if (on) {
    StopCoroutine(fadeSoundStart);
    fadeSoundStart = {};
    if (starter) {
      starter->volume = initVolumeStart;
      starter->Play();
    }
    if (aircraft && aircraft->AudioLoopProp) aircraft->AudioLoopProp->Stop();
    // Progress resumes from the higher of what is left and the present thrust command, so pressing
    // again during a wind-down does not begin from zero.
    goalStarting = std::max(currentStarting, aircraft ? aircraft->currentThrustCmd : 0.0f);
    FadeSmoke(true, maxTimeToStart * seuilRatioToStart);
    return;
  }
  // The test reads the smoothed currentStarting, which trails goalStarting. With the defaults the
  // goal reaches 0.7 after 1.4 s, but a start from zero needs a hold of about 1.7 s.
  if (currentStarting >= seuilRatioToStart && !isFailure) {
    SetEngine(true, false);
    return;
  }
  FadeOutStarter();
  goalStarting = 0.0f;
  // The fade lasts in proportion to the progress reached: 0.35 gives 2.0 * 0.35 = 0.7 s, and no
  // progress cuts the smoke at once.
  FadeSmoke(false, maxTimeToStart * currentStarting);
}

void Engine::OnClickStopEngine(bool on) {
  if (on) SetEngine(false, false);
}

// Switches the engine without checking progress or isFailure; those tests belong to
// OnClickStartEngine. With init true the progress, needle and smoke jump to their end state
// instead of easing there.
void Engine::SetEngine(bool on, bool init) {
  EngineOn = on;
  if (aircraft) aircraft->SetFastProp(on);
  AudioSource* loop = aircraft ? aircraft->AudioLoopProp.get() : nullptr;
  if (on) {
    FadeOutStarter();
    if (loop) loop->Play();
    // Progress above the threshold, left by a long hold, settles back to this running level.
    goalStarting = seuilRatioToStart;
    ShowHudButtons(true);
    if (init) {
      fAiguille = currentStarting = goalStarting;
      FadeSmoke(true, 0.0f);
    }
    if (TextureFireEngine) ShowFireEngineTexture(true);
    return;
  }
  goalStarting = 0.0f;
  if (loop) {
    // Kept as upper limits for the wind-down in Update, which lowers the pitch and volume of this
    // same source.
    initPitchIdle = loop->pitch;
    initVolumeIdle = loop->volume;
  }
  if (init) fAiguille = currentStarting = 0.0f;
  ShowHudButtons(false);
  // Read after the init reset above, so an init stop gives zero seconds and the smoke is cut
  // rather than faded.
  const float seconds = maxTimeToStart * currentStarting;
  for (EngineParticleSystem& s : ParticleSmoke) {
    ParticleSystem* ps = s.particleSmoke.get();
    if (!ps || !ps->isPlaying()) continue;
    StopCoroutine(s.fade);
    s.fade = {};
    if (gameObject->activeInHierarchy() && seconds > 0.0f) {
      s.fade = StartCoroutine(Utils::ParticleFadeOut(ps, seconds, maxParticleSmoke));
    } else {
      ParticleSystemExtension::SetEmissionRate(ps, 0.0f);
      ParticleSystemExtension::EnableEmission(ps, false);
    }
  }
  // Flames already hidden (a parked airplane) stay hidden rather than flash up to shrink.
  if (!TextureFireEngine || !TextureFireEngine->gameObject->activeSelf()) return;
  // This test also covers a disabled component on an active object, where the flames are put away
  // directly instead of through the sequence.
  if (isActiveAndEnabled()) {
    ShowFireEngineTexture(false);
  } else {
    StopCoroutine(m_fire);
    SetFlameScale(0.0f);
    TextureFireEngine->gameObject->SetActive(false);
    if (TextureFireEngine2) TextureFireEngine2->gameObject->SetActive(false);
  }
}

void Engine::SetFlameScale(float s) {
  for (Transform* t : {TextureFireEngine.get(), TextureFireEngine2.get()})
    if (t) t->SetLocalScale(glm::vec3(s));
}

// Stops the running sequence first, so a growing and a shrinking flame never write the scale in
// turns.
void Engine::ShowFireEngineTexture(bool yes) {
  StopCoroutine(m_fire);
  m_fire = {};
  if (!gameObject->activeInHierarchy()) {
    SetFlameScale(yes ? 1.0f : 0.0f);
    for (Transform* t : {TextureFireEngine.get(), TextureFireEngine2.get()})
      if (t) t->gameObject->SetActive(yes);
    return;
  }
  m_fire = StartCoroutine(FireSequence(yes));
}

// Growing takes half a second and shrinking a full one. Both objects are activated first, since
// even the shrink has to be visible, and are hidden again only once the scale is zero.
Coroutine Engine::FireSequence(bool yes) {
  for (Transform* t : {TextureFireEngine.get(), TextureFireEngine2.get()})
    if (t) t->gameObject->SetActive(true);
  float t = 0.0f;
  while (true) {
    t += (yes ? 2.0f : 1.0f) * Time::deltaTime;
    if (t >= 1.0f) break;
    if (yes)
      SetFlameScale(t);
    else if (TextureFireEngine && TextureFireEngine->localScale().x > 0.0f)
      SetFlameScale(std::max(0.0f, 1.0f - t));
    co_await NextFrame();
  }
  // The loop leaves before writing a step at or past 1, so the exact end scale is set here
  // whatever the frame length.
  SetFlameScale(yes ? 1.0f : 0.0f);
  if (!yes)
    for (Transform* m : {TextureFireEngine.get(), TextureFireEngine2.get()})
      if (m) m->gameObject->SetActive(false);
}

void Engine::Update() {
  const float dt = Time::deltaTime;
  if (SmokeContainter) SmokeContainter->SetActive(Config::Quality >= 0);

  AudioSource* starter = aircraft ? aircraft->AudioStartProp.get() : nullptr;
  if (isStarting) {
    if (starter && starter->clip) {
      // Loops the tail of the clip while the button is held: with a 5 s clip and the default 0.6,
      // playback past 4.5 s jumps back to 3 s.
      const float length = starter->clip->length();
      if (starter->time() > 0.9f * length) starter->SetTime(audioStartReloop * length);
    }
    goalStarting = std::min(1.0f, goalStarting + dt / std::max(maxTimeToStart, 0.001f));
  }

  AudioSource* loop = aircraft ? aircraft->AudioLoopProp.get() : nullptr;
  // Winds the loop down with the falling progress. At 0.5 both pitch and volume would be 0.7,
  // unless the values saved at the stop are lower; pitch does not go below 0.4, and the sound
  // stops once the volume is under 0.01.
  if (!EngineOn && loop && loop->isPlaying()) {
    loop->pitch = std::max(0.4f, std::min(1.4f * currentStarting, initPitchIdle));
    loop->volume = std::clamp(1.4f * currentStarting, 0.0f, std::max(0.0f, initVolumeIdle));
    if (loop->volume < 0.01f) loop->Stop();
  }

  if (std::fabs(currentStarting - goalStarting) > 0.001f) {
    // Eases toward the goal with a speed limit. From 0 to a goal of 0.7 with dt 0.02 the easing
    // asks for 0.042, but the limit for a 2 s start is 0.015, so progress moves by 0.015.
    const float point = currentStarting + (goalStarting - currentStarting) * std::clamp(3.0f * dt, 0.0f, 1.0f);
    const float maxStep = 1.5f * dt / std::max(maxTimeToStart, 0.001f);
    currentStarting += std::clamp(point - currentStarting, -maxStep, maxStep);
    if (std::fabs(currentStarting - goalStarting) <= 0.001f) currentStarting = goalStarting;
  } else {
    currentStarting = goalStarting;
  }

  const float thrustCmd = aircraft ? aircraft->currentThrustCmd : 0.0f;
  // The needle follows the larger of start progress and thrust, so it does not drop when thrust
  // takes over from the start.
  fAiguille += (std::max(currentStarting, thrustCmd) - fAiguille) * std::clamp(2.0f * dt, 0.0f, 1.0f);
  ControlManager* hub = Config::MyControl.get();
  if (hub && aircraft && hub->MyAircraft.get() == aircraft.get())
    if (GameObject* needle = HudPart("rectAiguille"))
      needle->transform->SetLocalEulerAngles({0.0f, 0.0f, 110.0f - 200.0f * fAiguille});
}

}  // namespace kv
