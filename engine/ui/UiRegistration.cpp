/*
 * Gathers the UI classes' Reflect calls in one function with a fixed order.
 */
#include "engine/ui/UiRegistration.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiDemoCounter.h"

namespace ke {

// When adding a class, put it below its base: a class names its base as it registers, as
// UiDemoCounter does with Component.
void RegisterUiComponents() {
  RectTransform::Reflect();
  Canvas::Reflect();
  Graphic::Reflect();
  Image::Reflect();
  RawImage::Reflect();
  Text::Reflect();
  Selectable::Reflect();
  Button::Reflect();
  ToggleGroup::Reflect();
  Toggle::Reflect();
  Slider::Reflect();
  ScrollRect::Reflect();
  EventSystem::Reflect();
  UiDemoCounter::Reflect();
}

}  // namespace ke
