#include "game/ui/PlayerState.h"

#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/player/Character.h"
#include "game/player/CharacterInteraction.h"
#include "game/player/InteractionBasejump.h"
#include "game/player/InteractiveObject.h"
#include "game/vehicles/VehiclePhysics.h"
// The flight models come with their own subsystem's work; until a model is
// part of the build its vehicles read as on the ground.
#if __has_include("game/vehicles/AircraftPhysics.h")
#include "game/vehicles/AircraftPhysics.h"
#define KV_HAS_AIRCRAFT 1
#endif
#if __has_include("game/vehicles/HelicopterPhysics.h")
#include "game/vehicles/HelicopterPhysics.h"
#define KV_HAS_HELICOPTER 1
#endif

namespace kv::PlayerState {

namespace {

template <class A>
int AirStatusOf(A* a) {
  if constexpr (requires { int(a->Status); }) return int(a->Status);
  return 0;
}

template <class H>
bool OnGroundOf(H* h) {
  if constexpr (requires { bool(h->IsOnGround); }) return bool(h->IsOnGround);
  return true;
}

}  // namespace

float OfficerSpeed() {
  Character* c = Config::MyCharacter.get();
  return c ? c->Speed : 0.0f;
}

int OfficerStatus() {
  Character* c = Config::MyCharacter.get();
  return c ? int(c->Status) : -1;
}

ke::Component* OfficerInReach() {
  Character* c = Config::MyCharacter.get();
  CharacterInteraction* seat = c ? c->interaction.get() : nullptr;
  return seat ? seat->currentInteractiveObject.get() : nullptr;
}

VehiclePhysics* VehicleOf(ke::Component* interactive) {
  auto* o = dynamic_cast<InteractiveObject*>(interactive);
  return o ? o->thisVehicle.get() : nullptr;
}

MissionOne* MissionOf(ke::Component* interactive) {
  auto* o = dynamic_cast<InteractionBasejump*>(interactive);
  return o ? o->thisMission.get() : nullptr;
}

bool AirplaneFlying(VehiclePhysics* v) {
#ifdef KV_HAS_AIRCRAFT
  if (auto* a = dynamic_cast<AircraftPhysics*>(v)) return AirStatusOf(a) == 1;
#endif
  (void)v;
  return false;
}

bool AirplaneOnWater(VehiclePhysics* v) {
#ifdef KV_HAS_AIRCRAFT
  if (auto* a = dynamic_cast<AircraftPhysics*>(v)) return AirStatusOf(a) == 2;
#endif
  (void)v;
  return false;
}

bool HelicopterOnGround(VehiclePhysics* v) {
#ifdef KV_HAS_HELICOPTER
  if (auto* h = dynamic_cast<HelicopterPhysics*>(v)) return OnGroundOf(h);
#endif
  (void)v;
  return true;
}

void InstallPanelStatusHook(std::function<int()> status) { Character::GetInPanelStatus = std::move(status); }
void RemovePanelStatusHook() { Character::GetInPanelStatus = nullptr; }

}  // namespace kv::PlayerState
