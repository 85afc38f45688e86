#pragma once
// The cross-promotion manager (one per run, on the "ThirdParty" object).
// The screens only call RefreshBanners; the feed download, the rotation of
// the slots' adverts and the image loading fill in the slot record later.
// Until a feed for the store is chosen (storeSupportsIAS), every call is a
// no-op.
#include <cstdint>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Component.h"
#include "game/crosspromo/IASAdSize.h"

namespace kv {

class IAS_Manager : public ke::Component {
 public:
  enum class Platform : int32_t { Standard = 0, TV = 1 };

  static void Reflect();

  void Awake() override;
  void OnDestroy() override;

  // The screens' entry point: advances the slot's rotation (and with
  // forceChangeActive asks the slots of that kind to switch at once); with no
  // slot of that kind yet, starts the one feed download of the run while online.
  static void RefreshBanners(IASAdSize adSize, bool forceChangeActive);

  bool DoesSlotIntExist(IASAdSize adSize) const;
  int GetMaxAdOffset(IASAdSize adSize) const;

  // Settings.
  int internalScriptVersion = 34;
  Platform platform = Platform::Standard;
  int slotIdDecimalOffset = 97;
  bool advancedLogging = false;
  bool enableAnimatedAdSupport = true;
  bool compressLoadedTextures = true;
  int squareBackscreenAds = 3;
  int tallBackscreenAds = 0;
  std::vector<IASAdSize> blacklistedSlots;

  // Run-time state.
  static inline ke::Ref<IAS_Manager> instance;
  bool storeSupportsIAS = false;
  bool hasStartedIASDataDownloadThisSession = false;

  // One slot of the state record: its kind and its rotation cursor (letter
  // code minus slotIdDecimalOffset).
  struct SlotState {
    IASAdSize slotInt = IASAdSize::Square;
    int slotChar = 0;
  };
  std::vector<SlotState> slots;

  // Slots of that kind must show the newly picked advert at once.
  static inline ke::Event<IASAdSize> OnForceChangeWanted;
  // A feed download was asked for (the downloader listens).
  static inline ke::Event<> OnDownloadWanted;

 private:
  SlotState* FindSlot(IASAdSize adSize);
  bool IsBlacklisted(IASAdSize adSize) const;
};

}  // namespace kv
