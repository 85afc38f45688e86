#include "game/core/CoreRegistration.h"

namespace kv {

void RegisterCoreComponents() {}

}  // namespace kv
