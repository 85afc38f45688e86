/*
 * Resets shared engine state for tests and registers the engine's component classes, in both cases
 * by calling each subsystem in turn. Neither function keeps state of its own, so a subsystem with
 * new static state or new component classes takes effect here only once its call is added.
 */
#include "engine/EngineRegistration.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/VornikPlugin.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UiRegistration.h"

namespace ke {

void ResetEngineForTests() {
  Engine::Reset();
  Prefs::ResetForTests();
  Input::ResetForTests();
  Application::ResetForTests();
  Screen::ResetForTests();
  SystemInfo::ResetForTests();
  Clock::ClearNowForTests();
  // A fixed seed makes the random sequence start the same way after every reset.
  Random::InitState(12345);
  Physics::ResetSettings();
  RenderSettings::Reset();
  AudioListener::pause = false;
  AudioListener::volume = 1.0f;
  SceneLoader::ClearTemplateCache();
  AnalyticsService::ResetForTests();
  VornikPlugin::ResetForTests();
}

void RegisterEngineComponents() {
  // Component names itself as its base because it is the root; Transform names it as parent.
  Registry::Class<Component, Component>("Component");
  Registry::Class<Transform, Component>("Transform");
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterAnimComponents();
  RegisterAudioComponents();
  RegisterUiComponents();
}

}  // namespace ke
