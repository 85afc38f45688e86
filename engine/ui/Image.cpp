/*
 * Registers the sprite, type and fill fields of Image under the names given here, with Graphic as
 * the base class.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/Registry.h"

namespace ke {

void Image::Reflect() {
  Registry::Class<Image, Graphic>("Image")
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace ke
