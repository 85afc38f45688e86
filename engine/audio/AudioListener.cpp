/*
 * Keeps enabled listeners in the order they were enabled. The front one is active, and the next
 * takes over when it leaves.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/reflect/Registry.h"

namespace ke {
namespace {
std::vector<AudioListener*>& Listeners() {
  // Never destroyed: components leaving at exit still remove themselves.
  static auto* list = new std::vector<AudioListener*>();
  return *list;
}
void Remove(AudioListener* l) {
  auto& v = Listeners();
  v.erase(std::remove(v.begin(), v.end(), l), v.end());
}
}  // namespace

// Covers destruction without a prior OnDisable; removing an absent listener does nothing.
AudioListener::~AudioListener() { Remove(this); }
void AudioListener::OnEnable() {
  // A repeated enable keeps the listener's place.
  if (std::find(Listeners().begin(), Listeners().end(), this) == Listeners().end()) Listeners().push_back(this);
}
void AudioListener::OnDisable() { Remove(this); }
AudioListener* AudioListener::active() { return Listeners().empty() ? nullptr : Listeners().front(); }

void AudioListener::Reflect() { Registry::Class<AudioListener, Component>("AudioListener"); }

}  // namespace ke
