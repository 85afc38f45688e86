#pragma once
// Image: a sprite (by asset name) or a flat colour. Filled images show only
// `fillAmount` (0..1) of the sprite, cut by fillMethod from fillOrigin.
#include <string>

#include "engine/ui/Graphic.h"

namespace ke {

class Image : public Graphic {
 public:
  static void Reflect();

  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  std::string sprite;  // empty: a plain quad in `color`
  Type type = Type::Simple;
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top
  bool fillClockwise = true;
  bool preserveAspect = false;

  // fillAmount clamped to 0..1 (scene data and code may write any value).
  float clampedFill() const { return fillAmount < 0 ? 0 : (fillAmount > 1 ? 1 : fillAmount); }
};

}  // namespace ke
