#pragma once
// The car steering wheel. Dragging around the wheel's centre turns it: the
// pointer's unsigned angle from straight up changes by the drag, added on the
// right half and subtracted on the left, so turning clockwise anywhere adds.
// Drags close to the centre are ignored. Released, the value recentres within
// 0.1 s while the image spins back at wheelFreeSpeed.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace kv {

class CtrlSteerWheel : public ke::Component {
 public:
  static void Reflect();

  void OnEnable() override { Reset(); }
  void OnDisable() override { Reset(); }
  void Update() override;
  void OnPointerDown(const ke::PointerEventData& e) override;
  void OnDrag(const ke::PointerEventData& e) override;
  void OnPointerUp(const ke::PointerEventData& e) override;

  // Re-reads the wheel's place on screen and centres it.
  void Reset();
  void SetPosition(float x, float y);
  // Degrees 0..180 between screen up and the centre-to-pointer vector.
  float PointerAngle(const glm::vec2& p) const;

  float position = 0.0f;
  int status = 0;
  float wheelAngle = 0.0f;
  float maximumAngle = 200.0f;
  float wheelFreeSpeed = 800.0f;
  ke::Ref<ke::RectTransform> WheelTexture;
  glm::vec2 guiCenter{0.0f};
  ke::Rect SliderAreaRect;
  float wheelTempAngle = 0.0f;
};

}  // namespace kv
