/*
 * Turns the pointer's height relative to a centre line into 1 or -1 while held, and into 0 when
 * released.
 */
#include "game/player/CtrlPadCarY.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/PointerEventData.h"
#include "game/player/CtrlScreen.h"

namespace kv {

void CtrlPadCarY::Reflect() {
  ke::Registry::Class<CtrlPadCarY, ke::Component>("CtrlPadCarY")
      .Field("position", &CtrlPadCarY::position)
      .Field("status", &CtrlPadCarY::status)
      .Field("ZeroArea", &CtrlPadCarY::ZeroArea)
      .Field("zeroPosition", &CtrlPadCarY::zeroPosition)
      .Method("Reset", &CtrlPadCarY::Reset)
      .Method("SetPosition", &CtrlPadCarY::SetPosition);
}

void CtrlPadCarY::Reset() {
  // Read again on each Reset, so the line follows a marker that has moved.
  if (ZeroArea) zeroPosition = ctrl::ScreenPosition(ZeroArea.get()).y;
  position = 0.0f;
  status = 0;
}

void CtrlPadCarY::OnPointerDown(const ke::PointerEventData& e) {
  status = 1;
  SetPosition(e.position.y);
}

void CtrlPadCarY::OnDrag(const ke::PointerEventData& e) { SetPosition(e.position.y); }

// Reset zeroes the value at once, with no return ramp.
void CtrlPadCarY::OnPointerUp(const ke::PointerEventData&) { Reset(); }

// With the line at 200, y 200 gives 1 and y 199 gives -1; 0 comes only from Reset.
void CtrlPadCarY::SetPosition(float y) { position = y - zeroPosition >= 0.0f ? 1.0f : -1.0f; }

}  // namespace kv
