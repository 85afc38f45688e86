#pragma once
// The car and boat steering buttons: one area split at the ZeroArea marker,
// the left half steers left, the right half right. Holding ramps the value to
// full lock in 1/2.2 s, reversing restarts from the centre, and a release
// recentres within 0.1 s. The input mapper reads `position` once per frame.
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace kv {

class CtrlPadCarX : public ke::Component {
 public:
  static void Reflect();

  void OnEnable() override { Reset(); }
  void OnDisable() override { Reset(); }
  void Update() override;
  void OnPointerDown(const ke::PointerEventData& e) override;
  void OnDrag(const ke::PointerEventData& e) override;
  void OnPointerUp(const ke::PointerEventData& e) override;

  // Re-reads the centre line and returns to idle.
  void Reset();
  void SetPosition(float x);

  float position = 0.0f;
  float targetPosition = 0.0f;
  int status = 0;
  ke::Ref<ke::RectTransform> ZeroArea;
  float zeroPosition = 0.0f;
};

}  // namespace kv
