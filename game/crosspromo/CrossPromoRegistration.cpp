/*
 * Makes the cross-promotion manager known to the engine's reflection registry.
 */
#include "game/crosspromo/CrossPromoRegistration.h"

#include "game/crosspromo/IAS_Manager.h"

namespace kv {

void RegisterCrossPromoComponents() { IAS_Manager::Reflect(); }

}  // namespace kv
