/*
 * Cycles through the camera viewpoints of the vehicle in ControlManager::MyVehicle, which must
 * therefore be set before SetState is called.
 */
#include "game/player/CtrlButtonCamera.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/Config.h"
#include "game/player/ControlManager.h"
#include "game/vehicles/VehiclePhysics.h"

namespace kv {

namespace {
// With no hub or no vehicle the count is 0, and SetState then turns any request into state 0.
int ViewpointCount() {
  ControlManager* hub = Config::MyControl.get();
  VehiclePhysics* vehicle = hub ? hub->MyVehicle.get() : nullptr;
  return vehicle ? int(vehicle->CameraPostions.size()) : 0;
}
}  // namespace

void CtrlButtonCamera::Reflect() {
  ke::Registry::Class<CtrlButtonCamera, ke::Component>("CtrlButtonCamera")
      .Field("State", &CtrlButtonCamera::State)
      .Field("textureState", &CtrlButtonCamera::textureState)
      .Field("OnClick", &CtrlButtonCamera::OnClick);
}

void CtrlButtonCamera::OnPointerDown(const ke::PointerEventData&) { SetState(State + 1, false); }

void CtrlButtonCamera::SetState(int state, bool init) {
  // With three viewpoints, a tap in state 2 asks for 3, which is out of range and becomes 0.
  State = (state >= 0 && state < ViewpointCount()) ? state : 0;
  if (!init && gameObject)
    if (ke::AudioSource* source = gameObject->GetComponent<ke::AudioSource>()) source->Play();
  // There may be fewer images than viewpoints; a state without one leaves the previous image
  // showing.
  if (gameObject && State < int(textureState.size()))
    if (ke::Image* image = gameObject->GetComponent<ke::Image>()) image->sprite = textureState[State];
  if (!init) OnClick.Invoke(State);
}

}  // namespace kv
