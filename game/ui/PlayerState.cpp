#include "game/ui/PlayerState.h"

#include "game/core/Config.h"
#include "game/core/MissionOne.h"
#include "game/player/Character.h"
#include "game/vehicles/VehiclePhysics.h"
#if __has_include("game/player/CharacterInteraction.h")
#include "game/player/CharacterInteraction.h"
#endif
#if __has_include("game/player/InteractiveObject.h")
#include "game/player/InteractiveObject.h"
#endif
#if __has_include("game/player/InteractionBasejump.h")
#include "game/player/InteractionBasejump.h"
#endif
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

template <class T>
T* Deref(T* p) {
  return p;
}
template <class T>
T* Deref(const ke::Ref<T>& r) {
  return r.get();
}

template <class C>
float SpeedOf(C* c) {
  if constexpr (requires { float(c->Speed); }) return float(c->Speed);
  return 0.0f;
}

template <class C>
int StatusOf(C* c) {
  if constexpr (requires { int(c->Status); }) return int(c->Status);
  return kOfficerGround;
}

template <class C>
ke::Component* InReachOf(C* c) {
  if constexpr (requires { Deref(c->interaction); }) {
    auto* inter = Deref(c->interaction);
    if constexpr (requires { Deref(inter->currentInteractiveObject); }) {
      if (inter) return Deref(inter->currentInteractiveObject);
    }
  }
  return nullptr;
}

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

template <class O>
VehiclePhysics* VehicleField(O* o) {
  if constexpr (requires { Deref(o->thisVehicle); }) return o ? Deref(o->thisVehicle) : nullptr;
  return nullptr;
}

template <class O>
MissionOne* MissionField(O* o) {
  if constexpr (requires { Deref(o->thisMission); }) return o ? Deref(o->thisMission) : nullptr;
  return nullptr;
}

}  // namespace

float OfficerSpeed() {
  Character* c = Config::MyCharacter.get();
  return c ? SpeedOf(c) : 0.0f;
}

int OfficerStatus() {
  Character* c = Config::MyCharacter.get();
  return c ? StatusOf(c) : -1;
}

ke::Component* OfficerInReach() {
  Character* c = Config::MyCharacter.get();
  return c ? InReachOf(c) : nullptr;
}

VehiclePhysics* VehicleOf(ke::Component* interactive) {
  if (!interactive) return nullptr;
#if __has_include("game/player/InteractiveObject.h")
  return VehicleField(dynamic_cast<InteractiveObject*>(interactive));
#else
  return nullptr;
#endif
}

MissionOne* MissionOf(ke::Component* interactive) {
  if (!interactive) return nullptr;
#if __has_include("game/player/InteractionBasejump.h")
  return MissionField(dynamic_cast<InteractionBasejump*>(interactive));
#else
  return nullptr;
#endif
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

}  // namespace kv::PlayerState

namespace kv::PlayerState {

namespace {
template <class C>
void SetPanelHook(std::function<int()> f) {
  if constexpr (requires { C::GetInPanelStatus = f; }) C::GetInPanelStatus = std::move(f);
}
}  // namespace

void InstallPanelStatusHook(std::function<int()> status) { SetPanelHook<Character>(std::move(status)); }
void RemovePanelStatusHook() { SetPanelHook<Character>(nullptr); }

}  // namespace kv::PlayerState
