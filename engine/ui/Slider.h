#pragma once
// Slider: a value in minValue..maxValue set by pressing or dragging along its
// rectangle (the fill or handle area when given). Changes raise
// onValueChanged; fillRect and handleRect follow the value.
#include <glm/glm.hpp>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace ke {

class RectTransform;

class Slider : public Selectable {
 public:
  static void Reflect();

  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  float value = 0.0f;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEventOf<float> onValueChanged;

  void Awake() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float t);

 private:
  void Set(float v, bool sendCallback);
  float Clamp(float v) const;
  void UpdateVisuals();
  void UpdateFromPointer(const glm::vec2& screen);
};

}  // namespace ke
