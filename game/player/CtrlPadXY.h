#pragma once
// The circular joystick (officer, helicopter cyclic, airplane stick). The
// value eases toward the pointer's offset from the area's centre, in units of
// the area's radius; the knob follows on the circle. Without AlwaysNormalize
// the corners give values up to (±1, ±1) while the knob stays on the rim.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace kv {

class CtrlPadXY : public ke::Component {
 public:
  static void Reflect();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const ke::PointerEventData& e) override;
  void OnDrag(const ke::PointerEventData& e) override;
  void OnPointerUp(const ke::PointerEventData& e) override;

  void Reset();
  void SetPosition(float x, float y, float z);

  glm::vec2 position{0.0f};
  int status = 0;
  ke::Ref<ke::RectTransform> SliderArea;
  ke::Ref<ke::RectTransform> Pad;
  float SpeedPadTarget = 15.0f;
  bool RotatePad = false;
  bool XAxisNoGravity = false;
  bool AlwaysNormalize = false;
  glm::vec2 zeroPosition{0.0f};
  float sizePadDiv2 = 0.0f;
  glm::vec2 targetPad{0.0f};
  glm::vec2 targetPosition{0.0f};
  // How far the knob's centre may leave the middle: the pad's half-size less
  // the knob's, so the whole knob stays on its pad.
  float knobTravel = 0.0f;
};

}  // namespace kv
