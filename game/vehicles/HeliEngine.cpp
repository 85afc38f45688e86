/*
 * Turns a key press into a flip of the button on the same object, and passes the button's on or
 * off state to the controlled helicopter's StartEngine.
 */
#include "game/vehicles/HeliEngine.h"

#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "game/player/ControlManager.h"
#include "game/player/CtrlButton.h"
#include "game/vehicles/HelicopterPhysics.h"

namespace kv {

void HeliEngine::Reflect() {
  ke::Registry::Class<HeliEngine, ke::Component>("HeliEngine")
      .Field("Key", &HeliEngine::Key)
      .Method("OnClickStartEngine", &HeliEngine::OnClickStartEngine);
}

void HeliEngine::Update() {
  // Only while the helicopter controls show: the key is free on foot.
  if (!ke::Input::GetKeyDown(Key) || !gameObject->activeInHierarchy()) return;
  // The new state is the opposite of the button's present onOff, so the key both starts and stops.
  if (CtrlButton* button = GetComponent<CtrlButton>()) button->SetState(!button->onOff, false);
}

void HeliEngine::OnClickStartEngine(bool on) {
  ControlManager* hub = Config::MyControl.get();
  // With no hub, no helicopter or another vehicle type the cast gives null and the click does
  // nothing.
  if (auto* heli = dynamic_cast<HelicopterPhysics*>(hub ? hub->MyHeli.get() : nullptr)) heli->StartEngine(on);
}

}  // namespace kv
