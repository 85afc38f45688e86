/*
 * Turns touches on a two-axis slider into a value per axis, each with its own scale on either side
 * of a zero marker. OnEnable measures the four side lengths, and SetPosition runs Axis once for x
 * and once for y, then keeps the larger movements from mixing. The value changes immediately,
 * whereas the knob is eased toward targetPad by Update. Releasing clears the value at once, so the
 * knob may still be travelling when position already reads 0.
 */
#include "game/player/CtrlThrottleXY.h"

#include <cmath>

#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/Config.h"
#include "game/player/CtrlScreen.h"

namespace kv {

namespace {
// A side with no length gives 0 instead of a division by zero, and Axis then leaves the knob on
// the zero line.
float Share(float offset, float size) { return size > 0.0f ? std::clamp(offset / size, 0.0f, 1.0f) : 0.0f; }

// One axis of the slider: the value and the knob's target for pointer `p`.
void Axis(float p, float zero, float positive, float negative, float& value, float& pad) {
  // With zero at 100, 50 above and 80 below, p = 125 gives 0.5 and p = 60 gives -0.5. A pointer
  // past the end gives 1 or -1 with the knob held at the end.
  if (p >= zero) {
    const float a = Share(p - zero, positive);
    pad = zero + positive * a;
    value = a;
  } else {
    const float a = Share(zero - p, negative);
    pad = zero - negative * a;
    value = -a;
  }
}
}  // namespace

void CtrlThrottleXY::Reflect() {
  ke::Registry::Class<CtrlThrottleXY, ke::Component>("CtrlThrottleXY")
      .Field("position", &CtrlThrottleXY::position)
      .Field("status", &CtrlThrottleXY::status)
      .Field("SliderArea", &CtrlThrottleXY::SliderArea)
      .Field("ZeroArea", &CtrlThrottleXY::ZeroArea)
      .Field("Pad", &CtrlThrottleXY::Pad)
      .Field("SpeedPadTarget", &CtrlThrottleXY::SpeedPadTarget)
      .Field("zeroPosition", &CtrlThrottleXY::zeroPosition)
      .Field("positiveSize", &CtrlThrottleXY::positiveSize)
      .Field("negativeSize", &CtrlThrottleXY::negativeSize)
      .Field("targetPad", &CtrlThrottleXY::targetPad)
      .Method("Reset", &CtrlThrottleXY::Reset);
}

void CtrlThrottleXY::OnEnable() {
  const ke::Rect r = ctrl::ScreenRect(SliderArea.get());
  const glm::vec2 z = ctrl::ScreenPosition(ZeroArea.get());
  negativeSize = z - glm::vec2(r.x, r.y);
  positiveSize = glm::vec2(r.x + r.width, r.y + r.height) - z;
  zeroPosition = z;
  targetPad = zeroPosition + position * positiveSize;
  if (Pad) ctrl::PlaceAt(Pad.get(), targetPad.x, targetPad.y);
}

void CtrlThrottleXY::OnDisable() {
  // Skipping Reset keeps position, from which OnEnable places the knob again.
  if (Config::Step == 3 || Config::Step == 33) return;
  Reset();
}

void CtrlThrottleXY::Reset() {
  status = 0;
  targetPad = zeroPosition;
  position = glm::vec2(0.0f);
}

void CtrlThrottleXY::OnPointerDown(const ke::PointerEventData& e) {
  status = 1;
  SetPosition(e.position.x, e.position.y);
}

void CtrlThrottleXY::OnDrag(const ke::PointerEventData& e) {
  // Reset clears status, so if it runs during a drag the rest of that drag is ignored until a new
  // press.
  if (status == 1) SetPosition(e.position.x, e.position.y);
}

void CtrlThrottleXY::OnPointerUp(const ke::PointerEventData&) {
  status = 0;
  position = glm::vec2(0.0f);
  targetPad = zeroPosition;
}

void CtrlThrottleXY::SetPosition(float x, float y) {
  Axis(x, zeroPosition.x, positiveSize.x, negativeSize.x, position.x, targetPad.x);
  Axis(y, zeroPosition.y, positiveSize.y, negativeSize.y, position.y, targetPad.y);
  // Vertical is tested first and wins when both are large: (0.8, 0.5) becomes (0, 0.5). With (0.8,
  // 0.2) the value stays as it is and just the knob is pulled back to the horizontal axis. Axis
  // has to fill both components before this test.
  if (std::fabs(position.y) > 0.3f) {
    position.x = 0.0f;
    targetPad.x = zeroPosition.x;
  } else if (std::fabs(position.x) > 0.3f) {
    targetPad.y = zeroPosition.y;
  }
}

void CtrlThrottleXY::Update() {
  ke::RectTransform* pad = Pad.get();
  if (!pad) return;
  const glm::vec2 now = ctrl::ScreenPosition(pad);
  // Measured as a straight distance, so the knob keeps moving until both axes together are within
  // a tenth of a pixel.
  if (glm::length(now - targetPad) <= 0.1f) return;
  const float k = std::clamp(ke::Time::deltaTime * SpeedPadTarget, 0.0f, 1.0f);
  ctrl::PlaceAt(pad, ctrl::EaseTo(now.x, targetPad.x, k), ctrl::EaseTo(now.y, targetPad.y, k));
}

}  // namespace kv
