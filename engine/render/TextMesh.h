#pragma once
// TextMesh: text drawn in the world, facing -Z of its object.
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace ke {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh : public Component {
 public:
  std::string text;
  Color color = Color::white();
  float characterSize = 1.0f;
  int fontSize = 0;  // 0: the font's own size
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  std::string font;
  static void Reflect();
};

}  // namespace ke
