/*
 * Keeps a single manager that screens reach through a static call, and turns each refresh request
 * into a rotation step or a download request. A refresh first looks for a slot of the wanted kind;
 * only when none exists does it go on to the download latch and the reachability test. The work
 * that follows is left to listeners of the two static events.
 */
#include "game/crosspromo/IAS_Manager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"

namespace kv {

void IAS_Manager::Awake() {
  // A second manager destroys itself and leaves the first in place, so the slots and the download
  // latch stay with one object.
  if (instance && instance.get() != this) {
    ke::Object::Destroy(this);
    return;
  }
  instance = this;
}

void IAS_Manager::OnDestroy() {
  // The test keeps a rejected duplicate from clearing the reference to the live manager.
  if (instance.get() == this) instance = nullptr;
}

IAS_Manager::SlotState* IAS_Manager::FindSlot(IASAdSize adSize) {
  for (auto& s : slots)
    if (s.slotInt == adSize) return &s;
  return nullptr;
}

bool IAS_Manager::DoesSlotIntExist(IASAdSize adSize) const {
  return std::any_of(slots.begin(), slots.end(), [adSize](const SlotState& s) { return s.slotInt == adSize; });
}

bool IAS_Manager::IsBlacklisted(IASAdSize adSize) const {
  return std::find(blacklistedSlots.begin(), blacklistedSlots.end(), adSize) != blacklistedSlots.end();
}

int IAS_Manager::GetMaxAdOffset(IASAdSize adSize) const {
  switch (adSize) {
    case IASAdSize::Square:
      return squareBackscreenAds;
    case IASAdSize::Tall:
      return tallBackscreenAds;
  }
  return 0;
}

void IAS_Manager::RefreshBanners(IASAdSize adSize, bool forceChangeActive) {
  IAS_Manager* self = instance.get();
  if (!self || !self->storeSupportsIAS) return;
  if (SlotState* slot = self->FindSlot(adSize)) {
    // A blacklisted slot keeps its cursor, yet the switch event below still goes out when forced.
    if (!self->IsBlacklisted(adSize)) ++slot->slotChar;
    if (forceChangeActive) OnForceChangeWanted.Raise(IASAdSize(adSize));
    return;
  }
  if (self->hasStartedIASDataDownloadThisSession) return;
  // Returning here leaves the latch unset, so a later call made online can still ask for the feed.
  // The latch is set before the event is raised, so a listener that calls back in cannot raise it
  // twice.
  if (ke::Application::internetReachability == ke::NetworkReachability::NotReachable) return;
  self->hasStartedIASDataDownloadThisSession = true;
  if (self->advancedLogging) ke::Log::Info("IAS - no slot " + std::to_string(int(adSize)) + ", downloading the feed");
  OnDownloadWanted.Raise();
}

void IAS_Manager::Reflect() {
  ke::Registry::Class<IAS_Manager, ke::Component>("IAS_Manager")
      .Field("internalScriptVersion", &IAS_Manager::internalScriptVersion)
      .Field("platform", &IAS_Manager::platform)
      .Field("slotIdDecimalOffset", &IAS_Manager::slotIdDecimalOffset)
      .Field("advancedLogging", &IAS_Manager::advancedLogging)
      .Field("enableAnimatedAdSupport", &IAS_Manager::enableAnimatedAdSupport)
      .Field("compressLoadedTextures", &IAS_Manager::compressLoadedTextures)
      .Field("squareBackscreenAds", &IAS_Manager::squareBackscreenAds)
      .Field("tallBackscreenAds", &IAS_Manager::tallBackscreenAds)
      .Field("blacklistedSlots", &IAS_Manager::blacklistedSlots);
}

}  // namespace kv
