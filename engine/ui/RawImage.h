#pragma once
// RawImage: a texture drawn as it is, through a uv rectangle. The texture is
// either an asset name or an image made at run time (a downloaded advert).
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace ke {

class Texture2D;

class RawImage : public Graphic {
 public:
  static void Reflect();

  std::string textureName;
  std::shared_ptr<Texture2D> texture;  // takes precedence over textureName
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace ke
