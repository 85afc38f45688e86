/*
 * Registers a graphic's common fields, gives its object a RectTransform if it has none, and looks
 * up that rectangle and the nearest canvas on request.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ke {

void Graphic::Reflect() {
  Registry::Class<Graphic, Component>("Graphic")
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
  // A graphic is always laid out by a rectangle.
  if (!gameObject->GetComponent<RectTransform>()) gameObject->AddComponent<RectTransform>();
}

// Looked up on every call and not cached; null without an object or a rectangle.
RectTransform* Graphic::rectTransform() const {
  return gameObject ? gameObject->GetComponent<RectTransform>() : nullptr;
}
Canvas* Graphic::canvas() const { return gameObject ? gameObject->GetComponentInParent<Canvas>() : nullptr; }

}  // namespace ke
