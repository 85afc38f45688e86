#include "game/services/STATZR_Manager.h"

#include "engine/reflect/Registry.h"

namespace kv {

void STATZR_Manager::Awake() {
  if (!instance) instance = this;
}

void STATZR_Manager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void STATZR_Manager::Reflect() {
  ke::Registry::Class<STATZR_Manager, ke::Component>("STATZR_Manager")
      .Field("isPaidAppVersion", &STATZR_Manager::isPaidAppVersion);
}

}  // namespace kv
