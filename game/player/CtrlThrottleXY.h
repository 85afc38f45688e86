#pragma once
// The helicopter slider: y is the collective, x the strafe; both spring back
// on release. The two do not mix: beyond 0.3 of collective there is no
// strafe, and while strafing beyond 0.3 the knob stays on the horizontal
// axis (the collective value still follows, at most 0.3).
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace kv {

class CtrlThrottleXY : public ke::Component {
 public:
  static void Reflect();

  void OnEnable() override;
  void Start() override { Reset(); }
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const ke::PointerEventData& e) override;
  void OnDrag(const ke::PointerEventData& e) override;
  void OnPointerUp(const ke::PointerEventData& e) override;

  void Reset();
  void SetPosition(float x, float y);

  glm::vec2 position{0.0f};
  int status = 0;
  ke::Ref<ke::RectTransform> SliderArea;
  ke::Ref<ke::RectTransform> ZeroArea;
  ke::Ref<ke::RectTransform> Pad;
  float SpeedPadTarget = 10.0f;
  glm::vec2 zeroPosition{0.0f};
  glm::vec2 positiveSize{0.0f};
  glm::vec2 negativeSize{0.0f};
  glm::vec2 targetPad{0.0f};
};

}  // namespace kv
