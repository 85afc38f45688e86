#pragma once
// The helicopter's enterable object: the officer sits straight in, control
// passes at once, and getting out puts him at the exit point.
#include "game/player/InteractiveObject.h"

namespace kv {

class InteractionHelicopter : public InteractiveObject {
 public:
  static void Reflect();

  void ReachInteraction(Character* officer) override { ReachSeat(officer); }
  void StartInteraction(Character* officer) override;
  void InterruptInteraction(Character* officer) override { LeaveSeat(officer); }
};

}  // namespace kv
