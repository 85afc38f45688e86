#pragma once
// The airplane's engine (AircraftPhysics::MyEngine). Holding the HUD start
// button raises a start progress with a looping starter sound and growing
// smoke; the engine catches only when the button is released once the
// progress has reached seuilRatioToStart, and never while isFailure is set.
// It also winds the running loop down after a stop, drives the HUD rev needle
// and grows or shrinks the exhaust flames.
//
// The HUD engine tool (ControlManager::myEngineTool) is reached by the names
// of its parts: children "goBTStart", "goBTStop" and "rectAiguille".
#include <vector>

#include "engine/reflect/JsonFields.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Coroutine.h"

namespace ke {
class Transform;
}  // namespace ke

namespace kv {

class AircraftPhysics;

// One smoke system and the fade running on it (a new fade stops the old one).
struct EngineParticleSystem {
  ke::Ref<ke::ParticleSystem> particleSmoke;
  ke::CoroutineHandle fade;
  static void Fields(ke::RecordFields<EngineParticleSystem>& f) {
    f("particleSmoke", &EngineParticleSystem::particleSmoke);
  }
};

class Engine : public ke::Component {
 public:
  static void Reflect();

  void Awake() override;
  void Update() override;

  void SetEngine(bool on, bool init);
  void OnClickStartEngine(bool on);
  void OnClickStopEngine(bool on);
  void ShowFireEngineTexture(bool yes);

  bool EngineOn = false;
  float maxTimeToStart = 2.0f;
  float seuilRatioToStart = 0.7f;
  float audioStartReloop = 0.6f;
  ke::Ref<ke::GameObject> SmokeContainter;
  std::vector<EngineParticleSystem> ParticleSmoke;
  float maxParticleSmoke = 120.0f;
  ke::Ref<ke::Transform> TextureFireEngine, TextureFireEngine2;
  bool isFailure = false;
  bool isStarting = false;
  float goalStarting = 0.0f;
  float currentStarting = 0.0f;
  float initVolumeStart = 1.0f;
  float initPitchIdle = 1.0f, initVolumeIdle = 1.0f;
  ke::CoroutineHandle fadeSoundStart;
  float fAiguille = 0.0f;
  ke::Ref<AircraftPhysics> aircraft;

 private:
  ke::Coroutine FireSequence(bool yes);
  void FadeSmoke(bool in, float seconds);
  void FadeOutStarter();
  void ShowHudButtons(bool engineOn);
  void SetFlameScale(float s);
  ke::GameObject* HudPart(const char* name) const;
  ke::CoroutineHandle m_fire;
};

}  // namespace kv
