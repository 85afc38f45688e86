/*
 * Times a press and raises onLongClick on release if it lasted long enough. OnPointerDown starts
 * the count, Update advances it and draws the gauge, and OnPointerUp decides the outcome. All
 * three share pointerDown and pointerDownTimer, which Reset clears.
 */
#include "game/player/LongClickButton.h"

#include <algorithm>

#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"

namespace kv {

void LongClickButton::Reflect() {
  ke::Registry::Class<LongClickButton, ke::Component>("LongClickButton")
      .Field("pointerDown", &LongClickButton::pointerDown)
      .Field("pointerDownTimer", &LongClickButton::pointerDownTimer)
      .Field("requiredHoldTime", &LongClickButton::requiredHoldTime)
      .Field("onLongClick", &LongClickButton::onLongClick)
      .Field("fillGo", &LongClickButton::fillGo)
      .Field("fillImage", &LongClickButton::fillImage)
      .Field("green", &LongClickButton::green)
      .Field("red", &LongClickButton::red)
      .Method("Reset", &LongClickButton::Reset);
}

void LongClickButton::OnPointerDown(const ke::PointerEventData&) {
  pointerDown = true;
  if (fillGo) fillGo->SetActive(true);
}

void LongClickButton::Update() {
  if (!pointerDown) return;
  // The time is added before the gauge is looked up, so the button also works without an image.
  pointerDownTimer += ke::Time::deltaTime;
  ke::Image* fill = fillImage.get();
  if (!fill) return;
  // With requiredHoldTime 2, a timer of 0.5 fills a quarter and 3 stays at 1. A required time of
  // zero skips the division and shows a full gauge.
  fill->fillAmount = requiredHoldTime > 0.0f ? std::clamp(pointerDownTimer / requiredHoldTime, 0.0f, 1.0f) : 1.0f;
  if (pointerDownTimer >= requiredHoldTime) fill->color = green;
}

void LongClickButton::OnPointerUp(const ke::PointerEventData&) {
  // Must be worked out before Reset clears both values. Invoking last lets a handler find the
  // button already at rest.
  const bool held = pointerDown && pointerDownTimer >= requiredHoldTime;
  Reset();
  if (held) onLongClick.Invoke();
}

void LongClickButton::Reset() {
  pointerDown = false;
  pointerDownTimer = 0.0f;
  if (ke::Image* fill = fillImage.get()) {
    fill->fillAmount = 0.0f;
    fill->color = red;
  }
  if (fillGo) fillGo->SetActive(false);
}

}  // namespace kv
