#include "game/player/PlayerRegistration.h"

#include "game/player/CameraMove.h"

namespace kv {

void RegisterPlayerComponents() {
  CameraMove::Reflect();
}

}  // namespace kv
