#pragma once
// Button: raises onClick on a primary-button click while interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace ke {

class Button : public Selectable {
 public:
  static void Reflect();

  UiEvent onClick;

  void OnPointerClick(const PointerEventData& e) override;
  // What a click does, for code that presses the button itself.
  void Press();
};

}  // namespace ke
