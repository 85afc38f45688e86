#pragma once
// A button that fires only when held for requiredHoldTime seconds of game
// time: a gauge fills while it is held (so it stays empty while the game is
// paused) and turns green once the time is reached; releasing then raises
// onLongClick. Any release, and hiding, empties the gauge.
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"

namespace kv {

class LongClickButton : public ke::Component {
 public:
  static void Reflect();

  void Awake() override { Reset(); }
  void OnDisable() override { Reset(); }
  void Update() override;
  void OnPointerDown(const ke::PointerEventData& e) override;
  void OnPointerUp(const ke::PointerEventData& e) override;

  void Reset();

  bool pointerDown = false;
  float pointerDownTimer = 0.0f;
  float requiredHoldTime = 1.0f;
  ke::UiEvent onLongClick;
  ke::Ref<ke::GameObject> fillGo;
  ke::Ref<ke::Image> fillImage;
  ke::Color green{28 / 255.0f, 200 / 255.0f, 43 / 255.0f, 1.0f};
  ke::Color red{200 / 255.0f, 28 / 255.0f, 28 / 255.0f, 1.0f};
};

}  // namespace kv
