/*
 * Maps the pointer's height on a slider to a signed throttle value, with separate scales above and
 * below a zero marker. OnEnable reads the layout into zeroPositionY and the two side lengths,
 * which SetPosition needs to convert a pointer height. SetPosition changes positionY at once and
 * sets targetPadY, and Update then eases the knob there. Releasing just clears status; it is
 * Update that turns a leftover negative value into 0.
 */
#include "game/player/CtrlThrottle.h"

#include <cmath>

#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/Config.h"
#include "game/player/CtrlScreen.h"

namespace kv {

namespace {
// Share of `size` covered by `offset`, 0..1; an empty side gives 0.
float Share(float offset, float size) { return size > 0.0f ? std::clamp(offset / size, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void CtrlThrottle::Reflect() {
  ke::Registry::Class<CtrlThrottle, ke::Component>("CtrlThrottle")
      .Field("positionY", &CtrlThrottle::positionY)
      .Field("status", &CtrlThrottle::status)
      .Field("SliderArea", &CtrlThrottle::SliderArea)
      .Field("ZeroArea", &CtrlThrottle::ZeroArea)
      .Field("Pad", &CtrlThrottle::Pad)
      .Field("SpeedPadTarget", &CtrlThrottle::SpeedPadTarget)
      .Field("zeroPositionY", &CtrlThrottle::zeroPositionY)
      .Field("positiveSizeY", &CtrlThrottle::positiveSizeY)
      .Field("negativeSizeY", &CtrlThrottle::negativeSizeY)
      .Field("targetPadY", &CtrlThrottle::targetPadY)
      .Method("Reset", &CtrlThrottle::Reset)
      .Method("SetPosition", &CtrlThrottle::SetPosition);
}

void CtrlThrottle::OnEnable() {
  const ke::Rect r = ctrl::ScreenRect(SliderArea.get());
  const float y0 = ctrl::ScreenPosition(ZeroArea.get()).y;
  zeroPositionY = y0;
  // An area from y = 100 to 400 with the marker at 160 gives 240 above and 60 below.
  positiveSizeY = r.y + r.height - y0;
  negativeSizeY = y0 - r.y;
  targetPadY = y0 + positiveSizeY * positionY;  // the setting kept across an overlay
  // The knob is put in place directly, keeping its own x, so it does not slide in from where an
  // earlier layout left it.
  if (Pad) ctrl::PlaceAt(Pad.get(), ctrl::ScreenPosition(Pad.get()).x, targetPadY);
}

void CtrlThrottle::OnDisable() {
  // In these two steps positionY is left alone, and OnEnable later rebuilds the knob's place from
  // it.
  if (Config::Step == 3 || Config::Step == 33) return;
  Reset();
}

void CtrlThrottle::Reset() {
  positionY = 0.0f;
  status = 0;
  targetPadY = zeroPositionY;
}

void CtrlThrottle::OnPointerDown(const ke::PointerEventData& e) {
  status = 1;
  SetPosition(e.position.y);
}

void CtrlThrottle::OnDrag(const ke::PointerEventData& e) { SetPosition(e.position.y); }

void CtrlThrottle::OnPointerUp(const ke::PointerEventData&) { status = 0; }

void CtrlThrottle::SetPosition(float y) {
  const float y0 = zeroPositionY;
  // With zero at 160 and sides of 240 and 60, y = 280 gives 0.5 and y = 130 gives -0.5. Past
  // either end both value and knob stop at the end; a side without length gives 0.
  if (y >= y0) {
    const float a = Share(y - y0, positiveSizeY);
    targetPadY = y0 + positiveSizeY * a;
    positionY = a;
  } else {
    const float a = Share(y0 - y, negativeSizeY);
    targetPadY = y0 - negativeSizeY * a;
    positionY = -a;
  }
}

void CtrlThrottle::Update() {
  // Tests status so that a held brake stays on; a positive value is never touched here.
  if (positionY < 0.0f && status == 0) {
    positionY = 0.0f;
    targetPadY = zeroPositionY;
  }
  ke::RectTransform* pad = Pad.get();
  if (!pad) return;
  const glm::vec2 now = ctrl::ScreenPosition(pad);
  // Within a tenth of a pixel the knob counts as arrived and is not moved again.
  if (std::fabs(now.y - targetPadY) <= 0.1f) return;
  const float k = std::clamp(ke::Time::deltaTime * SpeedPadTarget, 0.0f, 1.0f);
  ctrl::PlaceAt(pad, now.x, ctrl::EaseTo(now.y, targetPadY, k));
}

}  // namespace kv
