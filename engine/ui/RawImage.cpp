/*
 * Registers textureName as "texture" along with uvRect; the run-time texture pointer is not
 * registered.
 */
#include "engine/ui/RawImage.h"

#include "engine/reflect/Registry.h"

namespace ke {

void RawImage::Reflect() {
  Registry::Class<RawImage, Graphic>("RawImage")
      .Field("texture", &RawImage::textureName)
      .Field("uvRect", &RawImage::uvRect);
}

}  // namespace ke
