#pragma once
// A rung's gift marker on the rank screen. The gift is a saved key named by
// UnlockID, set to 1 once when the ladder first reaches the rung's level;
// "gift-" + UnlockID records that it was handed out.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace kv {

class GiftUI : public ke::Component {
 public:
  static void Reflect();

  void OnEnable() override;

  void SetGiven(bool yes);
  // Sets the gift's key to 1 (saved at once) and shows the marker handed out.
  // False, with an error logged, when UnlockID names one of the game's own
  // progress or settings keys: a gift never overwrites saved progress.
  bool GiveNow();
  bool HandedOut() const;
  static bool IsAllowedUnlockID(const std::string& id);

  int AlreadyGiven = 0;
  std::string UnlockID;
  ke::Ref<ke::GameObject> GiftOKGO;
  ke::Ref<ke::GameObject> GiftKOGO;
};

}  // namespace kv
