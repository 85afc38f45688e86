#pragma once
// The car and boat gas pad: above (or on) the ZeroArea marker's line is full
// gas, below it brake or reverse; no ramp. The input mapper reads `position`.
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace kv {

class CtrlPadCarY : public ke::Component {
 public:
  static void Reflect();

  void OnEnable() override { Reset(); }
  void OnDisable() override { Reset(); }
  void OnPointerDown(const ke::PointerEventData& e) override;
  void OnDrag(const ke::PointerEventData& e) override;
  void OnPointerUp(const ke::PointerEventData& e) override;

  // Re-reads the centre line and returns to idle.
  void Reset();
  void SetPosition(float y);

  float position = 0.0f;
  int status = 0;
  ke::Ref<ke::RectTransform> ZeroArea;
  float zeroPosition = 0.0f;
};

}  // namespace kv
