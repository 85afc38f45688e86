/*
 * Registers the flare's fields under the names scene data uses, with Component as the base class.
 */
#include "engine/render/LensFlare.h"

#include "engine/reflect/Registry.h"

namespace ke {

void LensFlare::Reflect() {
  Registry::Class<LensFlare, Component>("LensFlare")
      .Field("brightness", &LensFlare::brightness)
      .Field("color", &LensFlare::color)
      .Field("fadeSpeed", &LensFlare::fadeSpeed)
      .Field("flare", &LensFlare::flare);
}

}  // namespace ke
