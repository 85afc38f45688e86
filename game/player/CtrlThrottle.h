#pragma once
// The airplane throttle slider. Above the ZeroArea marker the value is the
// share of the way to the top and stays where it is left; below it the
// value is negative (brake) and springs back to 0 on release. The setting
// survives the pause menu and the low-frame-rate dialog, which hide the
// controls; any other hiding resets it.
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace kv {

class CtrlThrottle : public ke::Component {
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
  void SetPosition(float y);

  float positionY = 0.0f;
  int status = 0;
  ke::Ref<ke::RectTransform> SliderArea;
  ke::Ref<ke::RectTransform> ZeroArea;
  ke::Ref<ke::RectTransform> Pad;
  float SpeedPadTarget = 10.0f;
  float zeroPositionY = 0.0f;
  float positiveSizeY = 0.0f;
  float negativeSizeY = 0.0f;
  float targetPadY = 0.0f;
};

}  // namespace kv
