// The timed effects of Utils and the UI-bound helpers. Each effect steps once
// per frame on game time, so it freezes while the time scale is 0. Targets
// are held by weak handles: an effect whose target is destroyed just ends.
// A fade time of 0 (or less) jumps straight to the end state.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ParticleSystemExtension.h"
#include "game/core/Utils.h"

namespace kv {

using namespace ke;

Rect Utils::GetScreenCoordinates(RectTransform* element) {
  if (!element) return {};
  glm::vec3 corners[4];
  element->GetWorldCorners(corners);
  Rect r;
  r.x = corners[0].x;
  r.y = corners[0].y;
  r.width = corners[2].x - corners[0].x;
  r.height = corners[2].y - corners[0].y;
  return r;
}

Coroutine Utils::AudioFadeOut(AudioSource* source, float fadeTime) {
  Ref<AudioSource> ref(source);
  if (!ref) co_return;
  const float startVolume = source->volume;
  while (fadeTime > 0.0f && source->volume > 0.0f) {
    source->volume -= startVolume * Time::deltaTime / fadeTime;
    co_await NextFrame();
    source = ref.get();
    if (!source) co_return;
  }
  source->Stop();
  source->volume = startVolume;
}

Coroutine Utils::ParticleFadeIn(ParticleSystem* system, float fadeTime, float maxParticle) {
  Ref<ParticleSystem> ref(system);
  if (!ref) co_return;
  float n = ParticleSystemExtension::GetEmissionRate(system);
  ParticleSystemExtension::EnableEmission(system, true);
  while (fadeTime > 0.0f && n < maxParticle) {
    n += maxParticle * Time::deltaTime / fadeTime;
    ParticleSystemExtension::SetEmissionRate(system, n);
    co_await NextFrame();
    system = ref.get();
    if (!system) co_return;
  }
  ParticleSystemExtension::SetEmissionRate(system, maxParticle);
}

Coroutine Utils::ParticleFadeOut(ParticleSystem* system, float fadeTime, float maxParticle) {
  Ref<ParticleSystem> ref(system);
  if (!ref) co_return;
  float n = ParticleSystemExtension::GetEmissionRate(system);
  // Without a positive step the rate would never fall: finish at once.
  while (fadeTime > 0.0f && maxParticle > 0.0f && n > 0.0f) {
    n -= maxParticle * Time::deltaTime / fadeTime;
    // The last step may overshoot; a negative rate is never shown.
    ParticleSystemExtension::SetEmissionRate(system, n > 0.0f ? n : 0.0f);
    co_await NextFrame();
    system = ref.get();
    if (!system) co_return;
  }
  ParticleSystemExtension::SetEmissionRate(system, 0.0f);
  ParticleSystemExtension::EnableEmission(system, false);
}

Coroutine Utils::DesactiveThenActive(GameObject* object) {
  Ref<GameObject> ref(object);
  if (!ref) co_return;
  object->SetActive(false);
  co_await NextFrame();
  if (GameObject* go = ref.get()) go->SetActive(true);
  co_await NextFrame();
}

Coroutine Utils::TextFromTo(int start, int goal, Text* text, std::string prefix, bool Numberformat, float speed,
                            float delay) {
  Ref<Text> ref(text);
  if (delay > 0.0f) co_await WaitForSeconds(delay);
  float t = 0.0f;
  while (t < 1.0f) {
    t += Time::deltaTime * speed;
    const double k = t < 0.0f ? 0.0 : (t > 1.0f ? 1.0 : double(t));
    const int64_t value = int64_t(std::floor(double(goal - int64_t(start)) * k + double(start)));
    Text* txt = ref.get();
    if (!txt) co_return;
    txt->text = CountText(value, prefix, Numberformat);
    co_await NextFrame();
  }
  if (Text* txt = ref.get()) txt->text = CountText(goal, prefix, Numberformat);
}

}  // namespace kv
