/*
 * Turns touches on a round area into a two-axis value and moves a knob to match. Pointer events
 * write targets only: SetPosition stores the wanted value in targetPosition and the wanted knob
 * place in targetPad, and Update eases both toward them each frame. OnEnable has to measure the
 * area first, because SetPosition ignores input while sizePadDiv2 is zero. Releasing puts both
 * targets back to the centre, so the value returns through the same easing.
 */
#include "game/player/CtrlPadXY.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEventData.h"
#include "game/player/CtrlScreen.h"

namespace kv {

void CtrlPadXY::Reflect() {
  ke::Registry::Class<CtrlPadXY, ke::Component>("CtrlPadXY")
      .Field("position", &CtrlPadXY::position)
      .Field("status", &CtrlPadXY::status)
      .Field("SliderArea", &CtrlPadXY::SliderArea)
      .Field("Pad", &CtrlPadXY::Pad)
      .Field("SpeedPadTarget", &CtrlPadXY::SpeedPadTarget)
      .Field("RotatePad", &CtrlPadXY::RotatePad)
      .Field("XAxisNoGravity", &CtrlPadXY::XAxisNoGravity)
      .Field("AlwaysNormalize", &CtrlPadXY::AlwaysNormalize)
      .Field("zeroPosition", &CtrlPadXY::zeroPosition)
      .Field("sizePadDiv2", &CtrlPadXY::sizePadDiv2)
      .Field("targetPad", &CtrlPadXY::targetPad)
      .Field("targetPosition", &CtrlPadXY::targetPosition)
      .Method("Reset", &CtrlPadXY::Reset);
}

void CtrlPadXY::OnEnable() {
  // The area is square: its width gives both half-sizes.
  const ke::Rect r = ctrl::ScreenRect(SliderArea.get());
  const float half = r.width * 0.5f;
  zeroPosition = glm::vec2(r.x + half, r.y + half);
  sizePadDiv2 = half;
  const float knobHalf =
      Pad ? 0.5f * std::max(ctrl::ScreenRect(Pad.get()).width, ctrl::ScreenRect(Pad.get()).height) : 0.0f;
  // With an area 200 wide and a knob 80 wide this is 100 - 40 = 60. A knob larger than the area
  // gives 0 and stays in the middle.
  knobTravel = std::max(0.0f, half - knobHalf);
  Reset();
  // Only the knob is centred on showing: a value here would read as the
  // player's first input.
  position = glm::vec2(0.0f);
  if (ke::RectTransform* pad = Pad.get(); pad && pad->transform) ctrl::PlaceAt(pad, zeroPosition.x, zeroPosition.y);
}

void CtrlPadXY::OnDisable() {
  // Reset moves only the targets, so position has to be cleared separately or the last value would
  // remain readable while hidden.
  Reset();
  position = glm::vec2(0.0f);
}

void CtrlPadXY::Reset() {
  status = 0;
  targetPad = zeroPosition;
  targetPosition = glm::vec2(0.0f);
}

void CtrlPadXY::OnPointerDown(const ke::PointerEventData& e) {
  status = 1;
  SetPosition(e.position.x, e.position.y, 0.0f);
}

void CtrlPadXY::OnDrag(const ke::PointerEventData& e) { SetPosition(e.position.x, e.position.y, 0.0f); }

void CtrlPadXY::OnPointerUp(const ke::PointerEventData&) { Reset(); }

void CtrlPadXY::SetPosition(float x, float y, float) {
  if (sizePadDiv2 <= 0.0f) return;  // no area laid out: no value
  // Each axis is limited on its own, so a pointer beyond the top right corner gives (1, 1), which
  // is longer than the radius.
  const glm::vec2 d = glm::clamp((glm::vec2(x, y) - zeroPosition) / sizePadDiv2, glm::vec2(-1.0f), glm::vec2(1.0f));
  targetPosition = d;
  const float sq = glm::dot(d, d);
  // For d = (1, 1) the direction n is about (0.71, 0.71). The knob uses n in either mode, while
  // targetPosition takes it only with AlwaysNormalize.
  if (sq > 1.0f) {
    const float len = std::sqrt(sq);
    const glm::vec2 n = len <= 0.00001f ? glm::vec2(0.0f) : d / len;
    if (AlwaysNormalize) targetPosition = n;
    targetPad = zeroPosition + n * knobTravel;
  } else {
    targetPad = zeroPosition + d * knobTravel;
  }
}

void CtrlPadXY::Update() {
  if (std::fabs(position.x - targetPosition.x) + std::fabs(position.y - targetPosition.y) <= 0.0001f) return;
  // A 0.02 s frame at speed 15 covers 0.3 of the remaining way. The upper limit of 1 stops a long
  // frame from overshooting the target.
  const float k = std::clamp(ke::Time::deltaTime * SpeedPadTarget, 0.0f, 1.0f);
  position += (targetPosition - position) * k;
  // The x value drops to 0 at once when its target is exactly 0, as after a release, while the
  // knob still eases back.
  if (XAxisNoGravity && targetPosition.x == 0.0f) position.x = 0.0f;
  ke::RectTransform* pad = Pad.get();
  if (!pad || !pad->transform) return;
  const glm::vec2 now = ctrl::ScreenPosition(pad);
  ctrl::PlaceAt(pad, ctrl::EaseTo(now.x, targetPad.x, k), ctrl::EaseTo(now.y, targetPad.y, k));
  if (RotatePad) pad->transform->SetLocalEulerAngles(glm::vec3(position.y * 30.0f, 0.0f, position.x * -25.0f));
}

}  // namespace kv
